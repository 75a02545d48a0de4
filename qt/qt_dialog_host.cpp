/*
 * Builds dialogs from templates as Qt widgets and turns what the operator does in them into
 * DialogEvents for a sink. QtDialogHost creates a window, calls open() so that the sink can
 * prepare the controls, and only then shows it or runs it modally. Signals, focus changes and
 * paint requests go through send(), which falls silent once closing_ is set. The sink acts on the
 * window through control ids, and programmatic_ keeps selections made that way from coming back as
 * the operator's. Escape does not close a dialog by itself; endDialog() does.
 */
#include "qt/qt_dialog_host.h"

#include "machine/update_password.h"
#include "qt/qt_message_boxes.h"
#include "qt/secret_edit.h"
#include "ui/shell/scroll_codes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace ruvize {

// A password one character longer than the longest one allowed must still be seen whole, so
// that it is refused as too long instead of being cut to one that matches.
static_assert(SecretEdit::kCapacity >= kUpdatePasswordMaxBytes + 4);

namespace {

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// The painting of an owner-drawn control, on the control's own painter.
class PainterItemCanvas final : public ItemCanvas {
public:
    PainterItemCanvas(QPainter &painter, QSize size) : painter_(painter), size_(size) {}
    int width() const override { return size_.width(); }
    int height() const override { return size_.height(); }
    void fillRect(int x, int y, int w, int h, ItemColour c) override
    {
        painter_.fillRect(x, y, w, h, QColor(c.red, c.green, c.blue));
    }
    void frameRect(int x, int y, int w, int h, ItemColour c) override
    {
        if (w <= 0 || h <= 0)
            return;
        painter_.setPen(QColor(c.red, c.green, c.blue));
        painter_.setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -
        // 1: a frame of width 10 at x = 0 covers columns 0 to 9, the same as fillRect.
        painter_.drawRect(x, y, w - 1, h - 1);
    }
    void drawLine(int x1, int y1, int x2, int y2, ItemColour c) override
    {
        painter_.setPen(QColor(c.red, c.green, c.blue));
        painter_.drawLine(x1, y1, x2, y2);
    }

private:
    QPainter &painter_;
    QSize size_;
};

// A control the dialog paints: each paint becomes a draw request.
class OwnerDrawnControl final : public QWidget {
public:
    OwnerDrawnControl(QtDialogWindow &window, int id, QWidget *parent)
        : QWidget(parent), window_(window), id_(id)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        PainterItemCanvas canvas(painter, size());
        DialogEvent event{DialogEvent::DrawItem, id_};
        // The canvas and its painter live on this stack frame, so the sink must do its painting
        // before dialogEvent returns and must not keep the pointer.
        event.canvas = &canvas;
        window_.send(event);
    }

private:
    QtDialogWindow &window_;
    int id_;
};

// The scroll code of a spin bar action; -1 for actions that are not reported.
int scrollCodeOf(int action)
{
    switch (action) {
    // Sub actions move towards the minimum, which is the top of a vertical bar, so they become the
    // upward codes.
    case QAbstractSlider::SliderSingleStepSub:
        return scroll::kLineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return scroll::kLineDown;
    case QAbstractSlider::SliderPageStepSub:
        return scroll::kPageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return scroll::kPageDown;
    case QAbstractSlider::SliderMove:
        return scroll::kThumbTrack;
    default:
        return -1;
    }
}

} // namespace

QtDialogWidget::QtDialogWidget(QtDialogWindow &owner, QWidget *parent)
    : QDialog(parent), window_(owner)
{
}

// QDialog::reject is deliberately not called: the dialog stays open until the sink answers the
// Cancel click with endDialog(). A sink that ignores kCancelId therefore keeps the window open on
// Escape.
void QtDialogWidget::reject()
{
    DialogEvent cancel{DialogEvent::Clicked, kCancelId};
    cancel.pushButton = true;
    window_.send(cancel);
}

QtDialogWindow::QtDialogWindow(const DialogTemplate &dialogTemplate, DialogEventSink &sink,
                               QWidget *parent)
    : sink_(sink), widget_(new QtDialogWidget(*this, parent))
{
    build(dialogTemplate);
    // The owner window may take the dialog with it (a modeless dialog outliving its owner):
    // from then on this window has no controls and reports nothing.
    connect(widget_, &QObject::destroyed, this, [this] {
        closing_ = true;
        widget_ = nullptr;
        controls_.clear();
        idOf_.clear();
    });
}

QtDialogWindow::~QtDialogWindow()
{
    // Set before the delete, because taking the widgets down can still raise focus or selection
    // changes, and these must not reach the sink. The delete then runs the destroyed handler,
    // which empties the maps.
    closing_ = true;
    delete widget_.data();
}

void QtDialogWindow::build(const DialogTemplate &dialogTemplate)
{
    widget_->setWindowTitle(qs(dialogTemplate.caption));
    widget_->setFixedSize(dialogTemplate.width, dialogTemplate.height);
    widget_->setObjectName(qs(dialogTemplate.name));
    for (const DialogControl &c : dialogTemplate.controls) {
        QWidget *made = makeControl(c);
        made->setGeometry(c.x, c.y, c.width, c.height);
        // Controls with a negative id are shown but entered in neither map, so control() does not
        // find them and the event filter reports no focus changes for them.
        if (c.id >= 0) {
            made->setObjectName(QString("control%1").arg(c.id));
            controls_[c.id] = made;
            idOf_[made] = c.id;
        }
    }
    // Frames stay behind the controls they surround.
    for (QGroupBox *frame : widget_->findChildren<QGroupBox *>())
        frame->lower();
}

// Creates the Qt widget for one template control and connects its signals to send(). The widget is
// a child of widget_, which owns it; the maps hold plain pointers. Placing and registering it is
// left to build().
QWidget *QtDialogWindow::makeControl(const DialogControl &c)
{
    const int id = c.id;
    switch (c.kind) {
    case ControlKind::Label:
        return new QLabel(qs(c.text), widget_);
    case ControlKind::GroupBox:
        return new QGroupBox(qs(c.text), widget_);
    case ControlKind::Edit: {
        auto *edit = new QLineEdit(qs(c.text), widget_);
        // Edits report only focus changes, through eventFilter; typing sends no event, so the sink
        // reads the text with controlText when it needs it.
        edit->installEventFilter(this);
        return edit;
    }
    case ControlKind::PasswordEdit: {
        auto *edit = new SecretEdit(widget_);
        edit->setText(c.text);
        edit->installEventFilter(this);
        return edit;
    }
    case ControlKind::ComboBox:
    case ControlKind::DropDownList: {
        auto *combo = new QComboBox(widget_);
        combo->setEditable(c.kind == ControlKind::ComboBox);
        // Without this, pressing Enter in an editable combo would add the typed text to its list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->installEventFilter(this);
        // Qt reports the choice when the new text is already shown.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, id](int) {
            // An editable combo also re-selects the entry matching its typed text when it
            // loses the focus; that text has just been told, so it is no new choice.
            if (!programmatic_ && combo->currentText() != toldText_[id])
                send({DialogEvent::SelectionMade, id});
        });
        return combo;
    }
    case ControlKind::ListBox: {
        auto *list = new QListWidget(widget_);
        // Fires only when the current row changes, so a click on the row already current reports
        // nothing.
        connect(list, &QListWidget::currentRowChanged, this, [this, id](int) {
            if (!programmatic_)
                send({DialogEvent::SelectionMade, id});
        });
        return list;
    }
    case ControlKind::PushButton:
    case ControlKind::DefaultButton: {
        auto *button = new QPushButton(qs(c.text), widget_);
        // Push buttons in a QDialog are auto-default from the start, so the focused one would take
        // Enter. Switching that off leaves Enter to the template's default button.
        button->setAutoDefault(false);
        button->setDefault(c.kind == ControlKind::DefaultButton);
        connect(button, &QPushButton::clicked, this, [this, id] {
            DialogEvent event{DialogEvent::Clicked, id};
            event.pushButton = true;
            send(event);
        });
        return button;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        QAbstractButton *button = nullptr;
        if (c.kind == ControlKind::CheckBox) {
            button = new QCheckBox(qs(c.text), widget_);
        } else {
            auto *radio = new QRadioButton(qs(c.text), widget_);
            // The binders keep each group exclusive; Qt would join every radio button of
            // the window into one group.
            radio->setAutoExclusive(false);
            button = radio;
        }
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            send({DialogEvent::Clicked, id});
        });
        return button;
    }
    case ControlKind::SpinBar: {
        auto *bar = new QScrollBar(Qt::Vertical, widget_);
        bar->setRange(0, 100);
        bar->setValue(50);
        // Qt raises actionTriggered after moving the slider position but before taking it over as
        // the value, so resetting the position in the handler cancels the step. With the range 0
        // to 100 the bar returns to 50.
        connect(bar, &QScrollBar::actionTriggered, this, [this, bar, id](int action) {
            int code = scrollCodeOf(action);
            // The bar only steps the edit: its own position stays in the middle so that both
            // arrows always work.
            bar->setSliderPosition((bar->minimum() + bar->maximum()) / 2);
            if (code >= 0) {
                DialogEvent event{DialogEvent::Scroll, id};
                event.scrollCode = code;
                event.position = bar->sliderPosition();
                send(event);
            }
        });
        return bar;
    }
    case ControlKind::OwnerDrawn:
        return new OwnerDrawnControl(*this, id, widget_);
    }
    // A kind not handled above still gets an empty widget, because build() uses the result without
    // testing it for null.
    return new QWidget(widget_);
}

QWidget *QtDialogWindow::control(int id) const
{
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

int QtDialogWindow::open()
{
    // Called once the constructor is done, so the sink can already reach every registered control
    // by id.
    return sink_.dialogEvent(*this, DialogEvent{DialogEvent::Opened});
}

void QtDialogWindow::send(const DialogEvent &event)
{
    // Remembers a combo's text before the sink hears of it. The index change that may follow a
    // lost focus then finds the same text in toldText_ and is not reported as a second choice.
    if (event.kind == DialogEvent::FocusLost || event.kind == DialogEvent::SelectionMade)
        if (auto *combo = qobject_cast<QComboBox *>(control(event.id)))
            toldText_[event.id] = combo->currentText();
    if (!closing_)
        sink_.dialogEvent(*this, event);
}

bool QtDialogWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto *focusEvent = static_cast<QFocusEvent *>(event);
        // A combo's own drop-down taking the focus is not the operator leaving the field.
        auto found = idOf_.find(watched);
        // The reason is tested for both directions, so neither opening the drop-down list nor the
        // return of the focus from it is reported.
        if (found != idOf_.end() && focusEvent->reason() != Qt::PopupFocusReason)
            send({event->type() == QEvent::FocusIn ? DialogEvent::FocusGained
                                                   : DialogEvent::FocusLost,
                  found->second});
    }
    // The base version returns false, so the control still receives the focus event after it has
    // been reported.
    return QObject::eventFilter(watched, event);
}

// Finds the control's type by trying one cast after another. An unknown id gives a null widget,
// fails every cast and ends, like a control without text, in an empty string.
std::string QtDialogWindow::controlText(int id) const
{
    QWidget *w = control(id);
    if (auto *secret = qobject_cast<SecretEdit *>(w))
        return secret->text();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text().toStdString();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText().toStdString();
    if (auto *list = qobject_cast<QListWidget *>(w))
        return list->currentItem() ? list->currentItem()->text().toStdString() : std::string();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text().toStdString();
    if (auto *frame = qobject_cast<QGroupBox *>(w))
        return frame->title().toStdString();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text().toStdString();
    return {};
}

void QtDialogWindow::setControlText(int id, const std::string &text)
{
    QWidget *w = control(id);
    // A counter and not a flag, so that nested changes stay silent until the outermost one has
    // finished.
    ++programmatic_;
    if (auto *secret = qobject_cast<SecretEdit *>(w)) {
        secret->setText(text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(qs(text));
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        int index = combo->findText(qs(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A listed text selects its entry. An unlisted one can only be typed into an editable
        // combo; a drop-down list is left with no selection instead of keeping the old one.
        if (index >= 0)
            combo->setCurrentIndex(index);
        if (combo->isEditable())
            combo->setEditText(qs(text));
        else if (index < 0)
            combo->setCurrentIndex(-1);
    } else if (auto *list = qobject_cast<QListWidget *>(w)) {
        auto matches = list->findItems(qs(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A null item clears the current row, so a text that is not in the list leaves nothing
        // chosen.
        list->setCurrentItem(matches.isEmpty() ? nullptr : matches.first());
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        label->setText(qs(text));
    } else if (auto *frame = qobject_cast<QGroupBox *>(w)) {
        frame->setTitle(qs(text));
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        button->setText(qs(text));
    }
    --programmatic_;
}

void QtDialogWindow::selectAllText(int id)
{
    QWidget *w = control(id);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

void QtDialogWindow::setFocus(int id)
{
    // The reason given is not the popup one, so a focus moved by the program is reported through
    // eventFilter just like one moved by the operator.
    if (QWidget *w = control(id))
        w->setFocus(Qt::OtherFocusReason);
}

void QtDialogWindow::enableControl(int id, bool enabled)
{
    if (QWidget *w = control(id))
        w->setEnabled(enabled);
}

void QtDialogWindow::showControl(int id, bool visible)
{
    if (QWidget *w = control(id))
        w->setVisible(visible);
}

void QtDialogWindow::setScrollRange(int id, int minimum, int maximum)
{
    if (auto *bar = qobject_cast<QScrollBar *>(control(id))) {
        bar->setRange(minimum, maximum);
        // Rests the bar in the middle, where the actionTriggered handler also returns it: a range
        // of 1 to 9 gives 5. No guard is needed, since setValue does not raise actionTriggered.
        bar->setValue((minimum + maximum) / 2);
    }
}

void QtDialogWindow::setChecked(int id, bool checked)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control(id))) {
        ++programmatic_;
        // A plain push button is not checkable by default and would ignore setChecked.
        button->setCheckable(true);
        button->setChecked(checked);
        --programmatic_;
    }
}

bool QtDialogWindow::isChecked(int id) const
{
    auto *button = qobject_cast<QAbstractButton *>(control(id));
    return button && button->isChecked();
}

// An unknown id or a control without a list counts as 0, the same as an empty list.
int QtDialogWindow::itemCount(int id) const
{
    QWidget *w = control(id);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->count();
    if (auto *list = qobject_cast<QListWidget *>(w))
        return list->count();
    return 0;
}

void QtDialogWindow::addItem(int id, const std::string &text)
{
    QWidget *w = control(id);
    ++programmatic_;
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // A combo shows the text it is given, not its first entry.
        QString shown = combo->currentText();
        // Only the first entry needs correcting: Qt selects it by itself when it enters an empty
        // combo. Clearing the index also clears the edit field, so the text read before is put
        // back.
        bool wasEmpty = combo->count() == 0;
        combo->addItem(qs(text));
        if (wasEmpty) {
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->setEditText(shown);
        }
    } else if (auto *list = qobject_cast<QListWidget *>(w)) {
        list->addItem(qs(text));
    }
    --programmatic_;
}

void QtDialogWindow::setCaption(const std::string &caption)
{
    if (widget_)
        widget_->setWindowTitle(qs(caption));
}

void QtDialogWindow::redrawControl(int id)
{
    // update() only schedules the painting, so an owner-drawn control sends its DrawItem later,
    // from the event loop, and not during this call.
    if (QWidget *w = control(id))
        w->update();
}

void QtDialogWindow::activate()
{
    if (!widget_)
        return;
    // raise() changes the stacking order only; activateWindow() asks for the keyboard focus as
    // well.
    widget_->raise();
    widget_->activateWindow();
}

void QtDialogWindow::endDialog(int code)
{
    // done() hides the dialog and makes a running exec() return the code. The widget itself lives
    // on until this window object is destroyed.
    if (widget_)
        widget_->done(code);
}

MessageAnswer QtDialogWindow::message(const std::string &text, const std::string &caption,
                                      MessageIcon icon, MessageButtons buttons)
{
    return showQtMessageBox(widget_, text, caption, icon, buttons);
}

QWidget *QtDialogHost::parentFor(DialogWindow *owner) const
{
    // A null owner, or one that is not a Qt window, fails the cast and falls back to the main
    // window, which is itself null once it has been destroyed.
    if (auto *window = dynamic_cast<QtDialogWindow *>(owner))
        return window->widget();
    return mainWindow_.data();
}

int QtDialogHost::runModal(const DialogTemplate &dialogTemplate, DialogWindow *owner,
                           DialogEventSink &sink)
{
    QtDialogWindow window(dialogTemplate, sink, parentFor(owner));
    // The sink hears Opened before exec() starts, so the controls can be filled before the
    // operator sees them.
    window.open();
    window.widget()->setModal(true);
    // The result is taken before the local window is destroyed, and the widget goes with it.
    return window.widget()->exec();
}

std::unique_ptr<DialogWindow> QtDialogHost::createModeless(const DialogTemplate &dialogTemplate,
                                                           DialogWindow *owner,
                                                           DialogEventSink &sink)
{
    // The caller owns the returned window, and dropping it deletes the widget. The sink is held by
    // reference and has to outlive the window.
    auto window = std::make_unique<QtDialogWindow>(dialogTemplate, sink, parentFor(owner));
    window->open();
    window->widget()->setModal(false);
    window->widget()->show();
    return window;
}

} // namespace ruvize
