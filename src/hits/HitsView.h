#pragma once

#include <QListView>

// The list of the Hits window: Enter opens the current row and Ctrl+C copies the selected
// ones, both through the window; Ctrl+A is the view's own.
class HitsView : public QListView {
    Q_OBJECT

public:
    explicit HitsView(QWidget* parent = nullptr);

signals:
    void openRequested(const QModelIndex& index);
    void copyRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
