#include "app/program_check.h"

#include "document/nc_program.h"
#include "document/tool_table.h"
#include "interpreter/document_program.h"
#include "interpreter/motion_executor.h"
#include "interpreter/standard_units.h"
#include "machine/machine.h"
#include "platform/clock.h"
#include "platform/console_platform.h"
#include "platform/port_io.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

namespace ruvize {
namespace {

// Nobody watches a command-line run, so its waits (dwells) pass at once: every read of the
// clock moves it on by a tenth of a second.
class FastClock final : public Clock {
public:
    std::int64_t microseconds() override { return now_ += 100000; }

private:
    std::int64_t now_ = 0;
};

// Keeps the reader's messages so the verb can print the refusal as the file's result.
class RecordedMessages final : public MessageBoxes {
public:
    MessageAnswer show(const std::string &text, const std::string &, MessageIcon,
                       MessageButtons buttons) override
    {
        texts.push_back(text);
        return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
                   ? MessageAnswer::Yes
                   : MessageAnswer::Ok;
    }
    std::vector<std::string> texts;
};

// A file of plain G-code lines, held as one text with the line starts (large programs load
// in one read), with the tool table of a new program.
class TextProgram final : public ProgramAccess {
public:
    bool read(const std::string &path)
    {
        std::FILE *file = std::fopen(path.c_str(), "rb");
        if (!file)
            return false;
        char chunk[1 << 16];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            text_.append(chunk, got);
        const bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (failed)
            return false;
        std::size_t start = 0;
        while (start < text_.size()) {
            std::size_t end = text_.find('\n', start);
            if (end == std::string::npos)
                end = text_.size();
            std::size_t stop = end;
            if (stop > start && text_[stop - 1] == '\r')
                --stop;
            lines_.push_back({start, stop - start});
            start = end + 1;
        }
        return true;
    }
    std::size_t lineCount() const override { return lines_.size(); }
    std::string_view line(std::size_t index) const override
    {
        return std::string_view(text_).substr(lines_[index].first, lines_[index].second);
    }
    ToolData tool(int number) const override { return toolDataOf(tools_, number); }

private:
    std::string text_;
    std::vector<std::pair<std::size_t, std::size_t>> lines_;
    ToolTable tools_;
};

std::string joined(const std::vector<std::string> &texts)
{
    std::string text;
    for (const std::string &t : texts)
        text += (text.empty() ? "" : " ") + t;
    return text;
}

RunOutcome runProgram(const ProgramAccess &program, MotionObserver *observer)
{
    FastClock clock;
    AbsentBoard ports;
    ConsoleMessageBoxes console(std::cerr);
    Machine machine(clock, ports, console);
    MotionExecutor executor(machine);
    executor.setObserver(observer);
    RunController controller(executor, console);
    installStandardUnits(controller);
    controller.setProgram(&program);
    controller.setShowsEndingMessage(false);
    return controller.run(RunMode::Simulate);
}

} // namespace

int CheckedProgram::status() const
{
    if (!readable)
        return 2;
    return outcome.programEnd ? 0 : 1;
}

bool takeGcodeOption(std::vector<std::string> &arguments, bool &gcode)
{
    gcode = false;
    std::vector<std::string> rest;
    for (const std::string &argument : arguments) {
        if (argument == "--gcode")
            gcode = true;
        else if (argument.size() > 2 && argument.rfind("--", 0) == 0)
            return false;
        else
            rest.push_back(argument);
    }
    arguments = rest;
    return true;
}

CheckedProgram checkProgramFile(const std::string &path, bool gcode, MotionObserver *observer)
{
    return checkProgramFile(path, gcode, [observer](const ProgramAccess &program) {
        return runProgram(program, observer);
    });
}

CheckedProgram checkProgramFile(const std::string &path, bool gcode, const ProgramRunner &run)
{
    CheckedProgram result;
    if (gcode) {
        TextProgram program;
        if (!program.read(path)) {
            result.refusal = "The file '" + path + "' could not be opened.";
            return result;
        }
        result.readable = true;
        result.outcome = run(program);
        return result;
    }
    RecordedMessages reader;
    ConsoleFileDialogs dialogs;
    NcProgram document(reader, dialogs);
    if (!document.openProgramFile(path, std::filesystem::path(path).filename().string())) {
        result.refusal = joined(reader.texts);
        return result;
    }
    result.readable = true;
    const DocumentProgram program(document);
    result.outcome = run(program);
    return result;
}

} // namespace ruvize
