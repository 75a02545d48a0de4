#pragma once

#include "qt/window_widget.h"
#include "ui/editor/editor_window.h"

#include <QScrollBar>
#include <QWidget>

#include <memory>

namespace ruvize {

// The client of the editor's frame: the editor's picture with its vertical scroll bar. It
// owns the EditorWindow, which lives exactly as long as the pane.
class EditorPane : public QWidget {
    Q_OBJECT
public:
    EditorPane(EditorDocument &document, Clipboard &clipboard, QWidget *parent = nullptr);
    ~EditorPane() override;

    EditorWindow &editor() { return *editor_; }
    WindowWidget &client() { return *client_; }
    QScrollBar &scrollBar() { return *bar_; }

private:
    void scrollAction(int action);

    WindowWidget *client_;
    QScrollBar *bar_;
    std::unique_ptr<EditorWindow> editor_;
};

} // namespace ruvize
