#pragma once

#include "document/nc_program.h"
#include "ui/shell/document_views.h"

namespace ruvize::testing {

// A program document shown in views: the windows a test sets are kept in step with it.
class ViewedDocument {
public:
    explicit ViewedDocument(NcProgram &program) : program_(program)
    {
        program_.addObserver(views_);
    }
    ~ViewedDocument() { program_.removeObserver(views_); }
    ViewedDocument(const ViewedDocument &) = delete;
    ViewedDocument &operator=(const ViewedDocument &) = delete;

    DocumentWindows &windows() { return views_.windows(); }

private:
    NcProgram &program_;
    DocumentViews views_;
};

} // namespace ruvize::testing
