#pragma once

// The folder engine's interface library. It holds no record yet; its consumers link it all the same.
namespace FolderInsightEngineAPI {}
