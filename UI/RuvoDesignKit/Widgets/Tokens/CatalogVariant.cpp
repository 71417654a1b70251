#include <RuvoDesignKit/Widgets/Tokens/CatalogVariant.hpp>

namespace RuvoDesignKit {

CatalogVariant::CatalogVariant(std::string label, std::function<std::unique_ptr<QWidget>()> view)
    : label(std::move(label)), view(std::move(view)) {}

} // namespace RuvoDesignKit
