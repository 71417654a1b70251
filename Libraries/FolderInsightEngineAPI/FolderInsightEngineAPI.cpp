#include <FolderInsightEngineAPI/FolderInsightEngineAPI.hpp>
