#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class FindWindow;
}

// The small modeless search bar of the editor. It only holds the text and the
// buttons; the main window searches and tells it where in the hits it is.
class FindWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FindWindow(QWidget* parent = nullptr);
    ~FindWindow() override;

    QString searchText() const;
    // Raises the window and selects the whole text for a new search.
    void activateFind();
    // "position / count", "No Matches" without hits, empty without a text.
    void setMatchStatus(int position, int count);

signals:
    void findRequested(const QString& text, bool backward);
    void findTextChanged(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::FindWindow> ui;
};
