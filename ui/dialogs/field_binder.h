#pragma once

#include <cstdint>

namespace ruvize {

class Dialog;

// The kinds a binder answers with fieldKind.
enum FieldKind : int {
    kSpinFieldKind = 2,
    kRealFieldKind = 3,
    kIntegerFieldKind = 4,
    kChoiceFieldKind = 5,
    kTextFieldKind = 6,
    kCheckFieldKind = 7,
    kRadioFieldKind = 8,
    kButtonFieldKind = 9,
};

// Binds one control of a dialog to one program variable.
class FieldBinder {
public:
    explicit FieldBinder(int controlId) : id_(controlId) {}
    virtual ~FieldBinder() = default;
    FieldBinder(const FieldBinder &) = delete;
    FieldBinder &operator=(const FieldBinder &) = delete;

    int id() const { return id_; }

    virtual int fieldKind() const = 0;
    // Shows the variable in the control.
    virtual void load(Dialog &) {}
    // Reads the control into the variable; false (with its message shown) when it cannot.
    [[nodiscard]] virtual bool store(Dialog &) { return true; }
    // The control was clicked or got the focus; non-zero from a push button ends the dialog.
    virtual int command(Dialog &) { return 0; }
    virtual void scroll(Dialog &, int /*controlId*/, int /*scrollCode*/, int /*position*/) {}
    // The field's value may have changed: by default the owner-drawn items are repainted.
    virtual void changed(Dialog &dialog);
    // Puts the focus on the control and selects its text.
    virtual void focus(Dialog &dialog);
    // Checks the control's text without storing it.
    virtual bool validate(Dialog &) { return true; }

private:
    int id_;
};

// A 16-bit or 32-bit integer variable (or a flag) a binder writes; a 16-bit one receives the
// value only when it fits (the binders check that first).
class IntegerRef {
public:
    IntegerRef(std::int16_t &value) : short_(&value) {}
    IntegerRef(std::int32_t &value) : long_(&value) {}
    IntegerRef(bool &value) : flag_(&value) {}

    std::int32_t get() const;
    void set(std::int32_t value) const;
    bool fits(std::int64_t value) const;

private:
    std::int16_t *short_ = nullptr;
    std::int32_t *long_ = nullptr;
    bool *flag_ = nullptr;
};

} // namespace ruvize
