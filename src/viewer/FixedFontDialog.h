#pragma once

#include "viewer/StoredColour.h"

#include <QFontDialog>

class QComboBox;

// The viewer's font dialog: fixed-pitch faces only, and with the effects the colour of the text
// beside strike-out and underline. The colours are the sixteen basic ones, after the
// window-text colour, which follows the desktop's palette; a colour that is neither is offered
// as it stands, so that OK keeps it.
class FixedFontDialog : public QFontDialog {
    Q_OBJECT

public:
    FixedFontDialog(const QFont& font, StoredColour colour, QWidget* parent);

    StoredColour selectedColour() const;

private:
    void addColour(const QString& name, StoredColour colour);
    void showColourInSample();

    QComboBox* cmbColor = nullptr;
};
