#include <Platform/Foundation/UnitFormatter.hpp>

#include <unicode/fieldpos.h>
#include <unicode/locid.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/unistr.h>

namespace Platform::Foundation {

struct UnitFormatter::ICUFormat {
    std::unique_ptr<icu::MeasureUnit> unit;
    icu::MeasureFormat format;
};

namespace {

icu::MeasureUnit* createUnit(UnitFormatter::Unit unit, UErrorCode& status) {
    switch (unit) {
    case UnitFormatter::Unit::year:
        return icu::MeasureUnit::createYear(status);
    case UnitFormatter::Unit::month:
        return icu::MeasureUnit::createMonth(status);
    case UnitFormatter::Unit::week:
        return icu::MeasureUnit::createWeek(status);
    case UnitFormatter::Unit::day:
        return icu::MeasureUnit::createDay(status);
    }
    return nullptr;
}

} // namespace

UnitFormatter::UnitFormatter(Unit unit, std::string_view localeIdentifier) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::MeasureUnit> measureUnit(createUnit(unit, status));
    if (U_FAILURE(status) || !measureUnit) {
        return;
    }
    const icu::Locale locale(std::string(localeIdentifier).c_str());
    auto format = std::unique_ptr<ICUFormat>(
        new ICUFormat{std::move(measureUnit), icu::MeasureFormat(locale, UMEASFMT_WIDTH_WIDE, status)});
    if (U_SUCCESS(status)) {
        format_ = std::move(format);
    }
}

UnitFormatter::~UnitFormatter() = default;

std::optional<std::string> UnitFormatter::string(std::int64_t amount) const {
    if (!format_) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    // A Measure owns its unit.
    const icu::Measure measure(icu::Formattable(static_cast<int64_t>(amount)), format_->unit->clone(), status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    icu::UnicodeString text;
    icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
    {
        const std::lock_guard lock(mutex_);
        format_->format.formatMeasures(&measure, 1, text, position, status);
    }
    if (U_FAILURE(status) || text.isEmpty()) {
        return std::nullopt;
    }
    std::string result;
    text.toUTF8String(result);
    return result;
}

std::string UnitFormatter::currentLocaleIdentifier() {
    return icu::Locale::getDefault().getName();
}

} // namespace Platform::Foundation
