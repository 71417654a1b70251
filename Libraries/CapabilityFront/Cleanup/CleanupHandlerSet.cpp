/*
 * Assembles the list of cleanup handlers for one host, all working on the same tree port. The host
 * profile selects one of two separate sets: the chat's handlers share the scan ledger, the others
 * share the run ledger and a fresh offer history.
 */
#include <CapabilityFront/Cleanup/CleanupHandlerSet.hpp>

#include <CapabilityFront/Cleanup/BrowseScanHandler.hpp>
#include <CapabilityFront/Cleanup/ChatBrowseScanHandler.hpp>
#include <CapabilityFront/Cleanup/ChatCleanUpHandler.hpp>
#include <CapabilityFront/Cleanup/ChatScanHandler.hpp>
#include <CapabilityFront/Cleanup/ChatSelectItemsHandler.hpp>
#include <CapabilityFront/Cleanup/CleanOfferHistory.hpp>
#include <CapabilityFront/Cleanup/CleanUpHandler.hpp>
#include <CapabilityFront/Cleanup/ScanHandler.hpp>
#include <CapabilityFront/Cleanup/SelectItemsHandler.hpp>

#include <Platform/Foundation/Date.hpp>

namespace CapabilityFront {

using Platform::Foundation::Date;

std::vector<std::shared_ptr<const CapabilityHandling>>
CleanupHandlerSet::make(const std::shared_ptr<CleanupTreePort>& port, const CleanupHostProfile& host,
                        const std::shared_ptr<CleanupScanLedger>& ledger, const std::shared_ptr<RunLedger>& runLedger,
                        const std::shared_ptr<DiskSpacePort>& diskSpace) {
    std::vector<std::shared_ptr<const CapabilityHandling>> handlers;
    if (host.servesChat()) {
        handlers.reserve(8);
        // Date::now is handed over uncalled, as the handler's clock, so no time is fixed while the
        // set is built.
        handlers.push_back(
            std::make_shared<const ChatScanHandler>(ChatScanHandler::cleanup(port, host, ledger, Date::now)));
        handlers.push_back(
            std::make_shared<const ChatScanHandler>(ChatScanHandler::applications(port, host, ledger, Date::now)));
        handlers.push_back(
            std::make_shared<const ChatScanHandler>(ChatScanHandler::heapView(port, host, ledger, Date::now)));
        // This one comes from ScanHandler, not ChatScanHandler, and takes no clock; it still gets
        // the chat's scan ledger.
        handlers.push_back(ScanHandler::spanView(port, host, ledger));
        handlers.push_back(
            std::make_shared<const ChatScanHandler>(ChatScanHandler::performance(port, host, ledger, Date::now)));
        handlers.push_back(std::make_shared<const ChatBrowseScanHandler>(port, host));
        handlers.push_back(std::make_shared<const ChatSelectItemsHandler>(port, host, ledger));
        // A new handler starts its own record of running cleans.
        handlers.push_back(std::make_shared<const ChatCleanUpHandler>(port, host, ledger, Date::now));
        return handlers;
    }
    // One history goes to both the scan handlers and the clean-up handler, so the clean-up works
    // with the record the scans were given. Separate instances would cut that link.
    const auto history = std::make_shared<CleanOfferHistory>();
    auto scans = ScanHandler::all(port, host, runLedger, history);
    // Room for the scans plus the browse, select and clean-up handlers added below; change the 3
    // along with them.
    handlers.reserve(scans.size() + 3);
    handlers.insert(handlers.end(), scans.begin(), scans.end());
    handlers.push_back(std::make_shared<const BrowseScanHandler>(port, host, runLedger));
    handlers.push_back(std::make_shared<const SelectItemsHandler>(port, host, runLedger, Date::now));
    handlers.push_back(std::make_shared<const CleanUpHandler>(port, host, runLedger, diskSpace, Date::now, history));
    return handlers;
}

} // namespace CapabilityFront
