#pragma once

#include "platform/dialog_host.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

class QComboBox;

namespace ruvize {

class QtDialogWindow;

// The Qt face of a dialog: a window of absolutely placed controls built from the template.
class QtDialogWidget final : public QDialog {
    Q_OBJECT
public:
    QtDialogWidget(QtDialogWindow &owner, QWidget *parent);
    // Escape and the window's close button count as the Cancel button.
    void reject() override;

private:
    QtDialogWindow &window_;
};

// One open dialog: the widget, its controls by id, and the events it reports.
class QtDialogWindow final : public QObject, public DialogWindow {
    Q_OBJECT
public:
    QtDialogWindow(const DialogTemplate &dialogTemplate, DialogEventSink &sink, QWidget *parent);
    ~QtDialogWindow() override;

    QtDialogWidget *widget() const { return widget_; }
    QWidget *control(int id) const;
    // Tells the sink that the window opened; non-zero when it placed the focus.
    int open();

    std::string controlText(int id) const override;
    void setControlText(int id, const std::string &text) override;
    void selectAllText(int id) override;
    void setFocus(int id) override;
    void enableControl(int id, bool enabled) override;
    void showControl(int id, bool visible) override;
    void setScrollRange(int id, int minimum, int maximum) override;
    void setChecked(int id, bool checked) override;
    bool isChecked(int id) const override;
    int itemCount(int id) const override;
    void addItem(int id, const std::string &text) override;
    void setCaption(const std::string &caption) override;
    void redrawControl(int id) override;
    void activate() override;
    void endDialog(int code) override;
    MessageAnswer message(const std::string &text, const std::string &caption, MessageIcon icon,
                          MessageButtons buttons) override;

    // Delivers an event to the dialog unless the window is being taken down.
    void send(const DialogEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(const DialogTemplate &dialogTemplate);
    QWidget *makeControl(const DialogControl &c);

    DialogEventSink &sink_;
    QPointer<QtDialogWidget> widget_;
    std::map<int, QWidget *> controls_;
    std::map<QObject *, int> idOf_;
    // Set while the program itself changes a control, so that only the operator's changes
    // are reported as events.
    int programmatic_ = 0;
    // The text each combo box had when its last change was told.
    std::map<int, QString> toldText_;
    bool closing_ = false;
};

// Builds and runs dialogs as Qt windows.
class QtDialogHost final : public DialogHost {
public:
    explicit QtDialogHost(QWidget *mainWindow = nullptr) : mainWindow_(mainWindow) {}
    void setMainWindow(QWidget *mainWindow) { mainWindow_ = mainWindow; }

    [[nodiscard]] int runModal(const DialogTemplate &dialogTemplate, DialogWindow *owner,
                               DialogEventSink &sink) override;
    std::unique_ptr<DialogWindow> createModeless(const DialogTemplate &dialogTemplate,
                                                 DialogWindow *owner,
                                                 DialogEventSink &sink) override;

private:
    QWidget *parentFor(DialogWindow *owner) const;
    QPointer<QWidget> mainWindow_;
};

} // namespace ruvize
