#pragma once

#include "ui/dialogs/field_binder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ruvize {

// A spin bar: its events step the numeric field beside it (by convention the bar's id is the
// edit's id + 1000).
class SpinField : public FieldBinder {
public:
    SpinField(int controlId, FieldBinder &target) : FieldBinder(controlId), target_(target) {}
    int fieldKind() const override { return kSpinFieldKind; }
    void load(Dialog &dialog) override;
    void scroll(Dialog &dialog, int controlId, int scrollCode, int position) override;

private:
    FieldBinder &target_;
};

// A real number; minimum and maximum both 0 mean no range.
class RealField : public FieldBinder {
public:
    RealField(int controlId, double &value, double step = 1.0, double minimum = 0.0,
              double maximum = 0.0)
        : FieldBinder(controlId), value_(value), step_(step), minimum_(minimum), maximum_(maximum)
    {
    }
    int fieldKind() const override { return kRealFieldKind; }
    void load(Dialog &dialog) override;
    [[nodiscard]] bool store(Dialog &dialog) override;
    bool validate(Dialog &dialog) override;
    void scroll(Dialog &dialog, int controlId, int scrollCode, int position) override;

    void showValue(Dialog &dialog, double value);
    // The number the control holds after showValue(value): the value to the digits shown.
    static std::optional<double> shownNumber(double value);
    // The control's text as a number; none when it is not one.
    std::optional<double> readValue(Dialog &dialog) const;

private:
    std::optional<double> check(Dialog &dialog) const;
    bool hasRange() const { return minimum_ != 0.0 || maximum_ != 0.0; }

    double &value_;
    double step_;
    double minimum_;
    double maximum_;
};

// A 16-bit or 32-bit integer; minimum and maximum both 0 mean no range (a 16-bit variable
// still accepts only what fits it).
class IntegerField : public FieldBinder {
public:
    IntegerField(int controlId, IntegerRef value, std::int32_t minimum = 0,
                 std::int32_t maximum = 0)
        : FieldBinder(controlId), value_(value), minimum_(minimum), maximum_(maximum)
    {
    }
    int fieldKind() const override { return kIntegerFieldKind; }
    void load(Dialog &dialog) override;
    [[nodiscard]] bool store(Dialog &dialog) override;
    bool validate(Dialog &dialog) override;
    void scroll(Dialog &dialog, int controlId, int scrollCode, int position) override;

    std::optional<std::int32_t> readValue(Dialog &dialog) const;

private:
    std::optional<std::int32_t> check(Dialog &dialog) const;
    bool hasRange() const { return minimum_ != 0 || maximum_ != 0; }

    IntegerRef value_;
    std::int32_t minimum_;
    std::int32_t maximum_;
};

// A choice from a fixed table of texts, bound to an index, to a text buffer, or to nothing (a
// list box that only shows the table).
class ChoiceField : public FieldBinder {
public:
    ChoiceField(int controlId, std::vector<std::string> table, IntegerRef index)
        : FieldBinder(controlId), table_(std::move(table)), index_(index)
    {
    }
    ChoiceField(int controlId, std::vector<std::string> table, std::string &buffer,
                std::size_t size)
        : FieldBinder(controlId), table_(std::move(table)), buffer_(&buffer), size_(size)
    {
    }
    ChoiceField(int controlId, std::vector<std::string> table)
        : FieldBinder(controlId), table_(std::move(table))
    {
    }
    int fieldKind() const override { return kChoiceFieldKind; }
    void load(Dialog &dialog) override;
    [[nodiscard]] bool store(Dialog &dialog) override;
    bool validate(Dialog &dialog) override;
    virtual void setText(Dialog &dialog, const std::string &text);

    void showItem(Dialog &dialog, int index);
    // The index of the control's text in the table; none when it is not there.
    std::optional<int> readIndex(Dialog &dialog) const;
    const std::vector<std::string> &table() const { return table_; }

private:
    std::vector<std::string> table_;
    std::optional<IntegerRef> index_;
    std::string *buffer_ = nullptr;
    std::size_t size_ = 0;
};

// Free text kept to size - 1 characters.
class TextField : public FieldBinder {
public:
    TextField(int controlId, std::string &buffer, std::size_t size)
        : FieldBinder(controlId), buffer_(buffer), size_(size)
    {
    }
    int fieldKind() const override { return kTextFieldKind; }
    void load(Dialog &dialog) override;
    [[nodiscard]] bool store(Dialog &dialog) override;

private:
    std::string &buffer_;
    std::size_t size_;
};

// A password edit, which starts empty. It keeps the whole typed text, so that a text longer than
// a password may be is refused rather than cut to one that matches; what it held before is
// wiped.
class PasswordField : public FieldBinder {
public:
    PasswordField(int controlId, std::string &buffer) : FieldBinder(controlId), buffer_(buffer) {}
    int fieldKind() const override { return kTextFieldKind; }
    void load(Dialog &dialog) override;
    [[nodiscard]] bool store(Dialog &dialog) override;

private:
    std::string &buffer_;
};

// A check box; its state is copied from the flag when the binder is made.
class CheckField : public FieldBinder {
public:
    CheckField(int controlId, IntegerRef flag)
        : FieldBinder(controlId), flag_(flag), state_(flag.get() != 0)
    {
    }
    int fieldKind() const override { return kCheckFieldKind; }
    void load(Dialog &dialog) override;
    [[nodiscard]] bool store(Dialog &dialog) override;
    int command(Dialog &dialog) override;
    bool state() const { return state_; }

private:
    IntegerRef flag_;
    bool state_;
};

// One button of a radio group; every button of the group has its own binder, all sharing the
// index variable and the first and last id of the group.
class RadioField : public FieldBinder {
public:
    RadioField(int controlId, IntegerRef index, int firstId, int lastId)
        : FieldBinder(controlId), index_(index), value_(index.get()), firstId_(firstId),
          lastId_(lastId)
    {
    }
    int fieldKind() const override { return kRadioFieldKind; }
    void load(Dialog &dialog) override;
    [[nodiscard]] bool store(Dialog &dialog) override;
    int command(Dialog &dialog) override;
    void focus(Dialog &dialog) override;

private:
    IntegerRef index_;
    int value_;
    int firstId_;
    int lastId_;
};

// A push button that ends the dialog with its id.
class ButtonField : public FieldBinder {
public:
    explicit ButtonField(int controlId) : FieldBinder(controlId) {}
    int fieldKind() const override { return kButtonFieldKind; }
    int command(Dialog &) override { return id(); }
};

} // namespace ruvize
