/*
 * Adds a text colour list to Qt's own font dialog and shows the choice in the sample line. Each
 * list item carries its colour's number as data, which selectedColour reads back, so the list
 * itself is the only place the choice is kept. The constructor fills the list, selects the given
 * colour and then hooks up the sample, which follows each later choice.
 */
#include "viewer/FixedFontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <array>
#include <cstdint>

namespace {

struct NamedColour {
    const char* name;
    // Red is the low byte: 0x000080 is a dark red, 0x800000 a dark blue.
    std::int32_t number; // 0x00BBGGRR
};

constexpr std::array<NamedColour, 16> OldDialogColours{{
    {"Black", 0x000000},
    {"Maroon", 0x000080},
    {"Green", 0x008000},
    {"Olive", 0x008080},
    {"Navy", 0x800000},
    {"Purple", 0x800080},
    {"Teal", 0x808000},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0x0000FF},
    {"Lime", 0x00FF00},
    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
}};

// Qt's dialog names its groups by their titles only, which a translation changes: the effects
// hold the check boxes, the sample its line.
template <typename Child> QGroupBox* groupHolding(const QFontDialog& dialog)
{
    // The search goes through all levels, and the first group with such a child wins; null when
    // there is none.
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (group->findChild<Child*>())
            return group;
    }
    return nullptr;
}

} // namespace

FixedFontDialog::FixedFontDialog(const QFont& font, StoredColour colour, QWidget* parent)
    : QFontDialog(parent)
{
    setObjectName(QStringLiteral("FontDialog1"));
    setWindowTitle(QStringLiteral("Font"));
    // The platform's own dialog has no room for the colour.
    setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::MonospacedFonts);
    setCurrentFont(font);
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setIcon({});

    cmbColor = new QComboBox;
    cmbColor->setObjectName(QStringLiteral("cmbColor"));
    addColour(QStringLiteral("Window Text"), StoredColour::fromNumber(StoredColour::WindowText));
    for (const NamedColour& named : OldDialogColours)
        addColour(QString::fromLatin1(named.name), StoredColour::fromNumber(named.number));
    // Matched by number, not by name. A colour such as 0x123456 is not found (-1) and goes in as
    // "Custom" behind the 17 fixed entries, at index 17.
    int current = cmbColor->findData(colour.number());
    if (current < 0) {
        addColour(QStringLiteral("Custom"), colour);
        current = cmbColor->count() - 1;
    }
    cmbColor->setCurrentIndex(current);
    auto* label = new QLabel(QStringLiteral("&Color:"));
    label->setBuddy(cmbColor);
    QGroupBox* effects = groupHolding<QCheckBox>(*this);
    // Without an effects group the list goes to the end of the dialog's own layout, so it can
    // still be reached.
    QLayout* home = effects && effects->layout() ? effects->layout() : layout();
    home->addWidget(label);
    home->addWidget(cmbColor);
    connect(cmbColor, &QComboBox::currentIndexChanged, this, &FixedFontDialog::showColourInSample);
    // The signal was connected after the index was set, so the first colour has to be shown by
    // hand.
    showColourInSample();
}

StoredColour FixedFontDialog::selectedColour() const
{
    return StoredColour::fromNumber(cmbColor->currentData().toInt());
}

void FixedFontDialog::addColour(const QString& name, StoredColour colour)
{
    QPixmap swatch(16, 12);
    swatch.fill(colour.colourIn(palette()));
    cmbColor->addItem(QIcon(swatch), name, colour.number());
}

void FixedFontDialog::showColourInSample()
{
    QGroupBox* sample = groupHolding<QLineEdit>(*this);
    QLineEdit* line = sample ? sample->findChild<QLineEdit*>() : nullptr;
    if (!line)
        return;
    // Works on a copy of the line's palette, so that only the text colour changes.
    QPalette colours = line->palette();
    colours.setColor(QPalette::Text, selectedColour().colourIn(palette()));
    line->setPalette(colours);
}
