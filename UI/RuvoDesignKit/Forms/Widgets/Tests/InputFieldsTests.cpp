#include <RuvoDesignKit/Forms/Widgets/FormFieldsScreenshot.hpp>
#include <RuvoDesignKit/Forms/Widgets/InputFieldStyle.hpp>
#include <RuvoDesignKit/Forms/Widgets/SecureInputTextField.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Widgets/Tokens/ReadableColor.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace RuvoDesignKit {
namespace {

using Platform::Views::OffscreenApplication;

/// The opacity of the recessed well in the surface's treatment, none when it has none.
std::optional<double> wellOpacity(const InputFieldStyle& style) {
    for (const auto& layer : style.surface().currentTreatment().all<SurfaceLayer>()) {
        if (SurfaceTreatment{layer.steps}.all<SurfaceShadow>().size() == 2) {
            return layer.opacity;
        }
    }
    return std::nullopt;
}

TEST(InputFieldStyle, FollowsEnabledStateAndTheSubtreesValidationLook) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* style = inputFieldStyle(new QLineEdit, "Prompt", true, false, std::nullopt, 11);
    layout->addWidget(style);
    OffscreenApplication::show(window);
    EXPECT_EQ(wellOpacity(*style), 1.0);
    EXPECT_TRUE(style->placeholder().isVisible());

    Platform::Views::setEnvironmentValue(window, ValidationErrorPresentationKey::key, true);
    OffscreenApplication::drain();
    EXPECT_EQ(wellOpacity(*style), 0.0);

    style->setEnabled(false);
    OffscreenApplication::drain();
    EXPECT_EQ(wellOpacity(*style), std::nullopt);
    EXPECT_EQ(style->surface().currentTreatment(),
              style->look().treatment(Platform::Views::ColorScheme::light, false, true));
}

TEST(InputFieldStyle, IsAtLeastEighteenHighAndAtMostItsMaxHeight) {
    auto* tiny = new QWidget;
    tiny->setFixedHeight(1);
    InputFieldStyle bare(tiny, InputFieldLook{0, 12, 11, std::nullopt}, "", false);
    EXPECT_EQ(bare.sizeHint().height(), 18);

    auto* tall = new QWidget;
    tall->setFixedHeight(200);
    InputFieldStyle capped(tall, InputFieldLook{10, 12, 11, 40.0}, "", false);
    EXPECT_EQ(capped.sizeHint().height(), 40);
    EXPECT_EQ(capped.maximumHeight(), 40);

    auto* line = new QWidget;
    line->setFixedHeight(20);
    InputFieldStyle padded(line, InputFieldLook{}, "", false);
    EXPECT_EQ(padded.sizeHint().height(), 20 + 2 * 12) << "the field's own height with the vertical insets";
}

TEST(SecureInputTextField, MasksSyncsBothWaysAndShowsThePromptWhenEmpty) {
    std::string stored = "hunter2";
    int writes = 0;
    SecureInputTextField field(Platform::Views::Binding<std::string>([&] { return stored; },
                                                                     [&](std::string v) {
                                                                         stored = std::move(v);
                                                                         ++writes;
                                                                     }),
                               "Password", "apiKey");
    field.resize(300, 50);
    OffscreenApplication::show(field);
    EXPECT_EQ(field.lineEdit().echoMode(), QLineEdit::Password);
    EXPECT_EQ(field.lineEdit().text(), "hunter2");
    EXPECT_NE(field.lineEdit().displayText(), "hunter2");
    EXPECT_FALSE(field.style().placeholder().isVisible());
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(OffscreenApplication::findByIdentifier(field, "SecureInputTextField.apiKey"), &field);

    field.lineEdit().setFocus();
    OffscreenApplication::keyClicks(field.lineEdit(), "ab");
    EXPECT_EQ(stored, "hunter2ab");
    EXPECT_EQ(writes, 2) << "every keystroke";
    OffscreenApplication::keyClick(field.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(stored, "hunter2ab");

    field.lineEdit().selectAll();
    OffscreenApplication::keyClick(field.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(stored, "");
    EXPECT_TRUE(field.style().placeholder().isVisible());

    stored = "from outside";
    field.valueChanged();
    EXPECT_EQ(field.lineEdit().text(), "from outside");
    EXPECT_EQ(writes, 3) << "an outside change is not echoed back";
}

TEST(InputFieldPlaceholder, NeverTakesAClick) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit;
    auto* other = new QLineEdit;
    layout->addWidget(inputFieldStyle(edit, "Type here", true, false, std::nullopt, 11));
    layout->addWidget(other);
    OffscreenApplication::show(window);
    other->setFocus();
    auto* style = static_cast<InputFieldStyle*>(edit->parentWidget()->parentWidget()->parentWidget());
    auto& placeholder = style->placeholder();
    EXPECT_TRUE(placeholder.testAttribute(Qt::WA_TransparentForMouseEvents));
    const QPoint centre = placeholder.mapTo(&window, placeholder.rect().center());
    ASSERT_EQ(window.childAt(centre), edit) << "the click goes through to the field";
    OffscreenApplication::click(*edit, edit->mapFrom(&window, centre));
    EXPECT_TRUE(edit->hasFocus());
}

TEST(FormFieldsScreenshot, TheValidationMessageReadsAsSmallTextOnTheWindowInEitherScheme) {
    for (const auto scheme : {Platform::Views::ColorScheme::light, Platform::Views::ColorScheme::dark}) {
        SCOPED_TRACE(scheme == Platform::Views::ColorScheme::dark ? "dark" : "light");
        OffscreenApplication::setColorScheme(scheme);
        const auto entry = formFieldsScreenshot();
        const auto view = entry.build();
        view->resize(entry.size);
        OffscreenApplication::show(*view);
        const QImage image = view->grab().toImage();
        const QLabel* message = nullptr;
        for (const auto* label : view->findChildren<QLabel*>()) {
            message = label->text() == QStringLiteral("Enter a number") ? label : message;
        }
        ASSERT_NE(message, nullptr);
        const QRect box(message->mapTo(view.get(), QPoint()), message->size());
        const QColor ground = image.pixelColor(box.topRight());
        double best = 1;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                best = std::max(best, contrastRatio(image.pixelColor(x, y), ground));
            }
        }
        EXPECT_GE(best, smallTextContrast) << ground.name().toStdString();
    }
    OffscreenApplication::setColorScheme(Platform::Views::ColorScheme::light);
}

} // namespace
} // namespace RuvoDesignKit
