#include <NoticeBoardUI/Common/Sources/Notifications/ModalFolderName.hpp>

#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationStorage.hpp>

#include <string>
#include <unordered_set>

namespace NoticeBoardUI {

namespace {

const std::unordered_set<std::string_view>& reservedNames() {
    static const std::string unreadableCopy =
        std::string(DXNotificationStorage::fileName) + std::string(DXNotificationStorage::unreadableCopySuffix);
    static const std::unordered_set<std::string_view> names{".staging", DXNotificationStorage::fileName,
                                                            unreadableCopy};
    return names;
}

} // namespace

bool isUsableModalFolderName(std::string_view id) {
    if (id.empty() || id == "." || id == ".." ||
        id.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
        return false;
    }
    return !reservedNames().contains(id) && !DXNotificationStorage::isTemporaryFileName(id);
}

} // namespace NoticeBoardUI
