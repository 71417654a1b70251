#include <RuvoDesignKit/Forms/Widgets/FormFieldsScreenshot.hpp>

#include <RuvoDesignKit/Forms/InputFieldLook.hpp>
#include <RuvoDesignKit/Forms/Widgets/InputTextField.hpp>
#include <RuvoDesignKit/Forms/Widgets/KeyValueListEditor.hpp>
#include <RuvoDesignKit/Forms/Widgets/SecureInputTextField.hpp>

#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/ReadableColor.hpp>

#include <QLabel>
#include <QVBoxLayout>

#include <memory>
#include <string>

namespace RuvoDesignKit {

namespace {

template <typename T> Platform::Views::Binding<T> stored(T initial) {
    auto cell = std::make_shared<T>(std::move(initial));
    return Platform::Views::Binding<T>([cell] { return *cell; }, [cell](T value) { *cell = std::move(value); });
}

InputTextField* sampleField(std::string value, const char* prompt, std::optional<QString> capture, bool copy) {
    return new InputTextField(stored(std::move(value)), prompt, std::move(capture), "screenshot", stored(false), 120,
                              copy);
}

/// A section title over one editor, in the caption font.
QLabel* heading(const char* text) {
    auto* label = new QLabel(text);
    label->setFont(toQFont(Typography::caption()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(AppColor::Text::tertiary(), *label));
    label->setPalette(palette);
    return label;
}

KeyValuePair pair(const char* id, const char* key, const char* value) {
    return {*Platform::Foundation::UUID::parse(id), key, value};
}

} // namespace

Platform::Views::ScreenshotEntry formFieldsScreenshot() {
    return {"form-fields", QSize(380, 400), [] {
                auto root = std::make_unique<QWidget>();
                auto* layout = new QVBoxLayout(root.get());
                layout->setContentsMargins(16, 16, 16, 16);
                layout->setSpacing(12);
                layout->addWidget(sampleField("https://mail.example.com", "Server address", QString("Server"), true));
                layout->addWidget(new SecureInputTextField(stored(std::string("hunter2")), "Password", "password"));
                auto* disabled = sampleField("", "Not available here", QString("Disabled"), false);
                disabled->setEnabled(false);
                layout->addWidget(disabled);
                auto* invalid = sampleField("not a number", "Port", QString("With a validation error"), false);
                Platform::Views::setEnvironmentValue(*invalid, ValidationErrorPresentationKey::key, true);
                Platform::Views::setEnvironmentValue(*invalid, ValidationErrorKey::key,
                                                     std::optional<std::string>("Enter a number"));
                layout->addWidget(invalid);
                // The form shows the message under the field; the field only changes its look. The message is small
                // text: the error colour, deepened where it would not read on the window.
                auto* message = heading("Enter a number");
                QPalette palette = message->palette();
                palette.setColor(QPalette::WindowText,
                                 deepenedOn(palette.color(QPalette::Window),
                                            toQColor(AppColor::validationError(), *message), smallTextContrast));
                message->setPalette(palette);
                layout->addSpacing(-8);
                layout->addWidget(message);
                layout->addStretch();
                return root;
            }};
}

Platform::Views::ScreenshotEntry keyValueEditorScreenshot() {
    return {"key-value-editor", QSize(460, 620), [] {
                auto root = std::make_unique<QWidget>();
                auto* layout = new QVBoxLayout(root.get());
                layout->setContentsMargins(16, 16, 16, 16);
                layout->setSpacing(8);
                layout->addWidget(heading("Headers"));
                layout->addWidget(new KeyValueListEditor(
                    stored(std::vector{pair("6f1c2a3e-0b4d-4e5f-8a9b-1c2d3e4f5a6b", "Accept", "application/json"),
                                       pair("7a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d", "User-Agent", "ruvo/1.0"),
                                       pair("8b3c4d5e-6f7a-4b8c-9d0e-1f2a3b4c5d6e", "", "")}),
                    KeyValueListMode::keyValue("Name", "Value", false), "headers", "Add header"));
                layout->addSpacing(8);
                layout->addWidget(heading("Secrets"));
                layout->addWidget(new KeyValueListEditor(
                    stored(std::vector{pair("9c4d5e6f-7a8b-4c9d-8e1f-2a3b4c5d6e7f", "API_TOKEN", "hunter2")}),
                    KeyValueListMode::keyValue("Name", "Secret", true), "secrets", "Add secret"));
                layout->addSpacing(8);
                layout->addWidget(heading("Allowed folders"));
                layout->addWidget(new KeyValueListEditor(
                    stored(std::vector{pair("ad5e6f7a-8b9c-4d0e-9f2a-3b4c5d6e7f8a", "", "~/Downloads"),
                                       pair("be6f7a8b-9c0d-4e1f-8a3b-4c5d6e7f8a9b", "", "")}),
                    KeyValueListMode::singleColumn("Folder path"), "folders", "Add folder"));
                layout->addSpacing(8);
                layout->addWidget(heading("Empty list"));
                layout->addWidget(new KeyValueListEditor(stored(std::vector<KeyValuePair>{}),
                                                         KeyValueListMode::singleColumn("Value"), "empty",
                                                         "Add value"));
                layout->addStretch();
                return root;
            }};
}

} // namespace RuvoDesignKit
