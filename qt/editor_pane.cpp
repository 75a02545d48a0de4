/*
 * Places an EditorWindow in a Qt widget beside a vertical scroll bar and keeps the two in step.
 * The user's actions on the bar become scroll codes for the editor, and the position the editor
 * reports comes back through scrollSink to move the bar.
 */
#include "qt/editor_pane.h"

#include "ui/shell/scroll_codes.h"

#include <QHBoxLayout>

namespace ruvize {

EditorPane::EditorPane(EditorDocument &document, Clipboard &clipboard, QWidget *parent)
    : QWidget(parent), client_(new WindowWidget(this)), bar_(new QScrollBar(Qt::Vertical, this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(client_, 1);
    layout->addWidget(bar_);
    bar_->setRange(scroll::kMinimum, scroll::kMaximum);
    bar_->setPageStep(100);
    client_->setCursor(Qt::IBeamCursor);
    client_->captionSink = [this](const QString &caption) { setWindowTitle(caption); };
    client_->scrollSink = [this](int position) {
        // Without the blocker, setSliderPosition would trigger a SliderMove action and the editor
        // would get its own position back as a scroll request.
        const QSignalBlocker quiet(bar_);
        bar_->setSliderPosition(position);
        bar_->setValue(position);
    };
    // The sinks are set first, so whatever the editor reports while it is being built already
    // reaches them.
    editor_ = std::make_unique<EditorWindow>(*client_, document, clipboard);
    client_->setWindow(editor_.get());
    connect(bar_, &QScrollBar::actionTriggered, this, &EditorPane::scrollAction);
    connect(bar_, &QScrollBar::sliderReleased, this,
            [this] { editor_->verticalScroll(scroll::kThumbPosition, bar_->sliderPosition()); });
}

EditorPane::~EditorPane()
{
    // The editor_ member is destroyed before the base class deletes the child widgets, so the
    // client must let go of it while both still exist.
    client_->setWindow(nullptr);
}

void EditorPane::scrollAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        editor_->verticalScroll(scroll::kLineDown, 0);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        editor_->verticalScroll(scroll::kLineUp, 0);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        editor_->verticalScroll(scroll::kPageDown, 0);
        break;
    case QAbstractSlider::SliderPageStepSub:
        editor_->verticalScroll(scroll::kPageUp, 0);
        break;
    case QAbstractSlider::SliderToMinimum:
        editor_->verticalScroll(scroll::kTop, 0);
        break;
    case QAbstractSlider::SliderToMaximum:
        editor_->verticalScroll(scroll::kBottom, 0);
        break;
    case QAbstractSlider::SliderMove:
        // Qt sends actionTriggered before it updates value, so the new place must be read from
        // sliderPosition.
        editor_->verticalScroll(scroll::kThumbTrack, bar_->sliderPosition());
        break;
    default:
        break;
    }
}

} // namespace ruvize
