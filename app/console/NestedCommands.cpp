#include "console/NestedCommands.hpp"

#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/Tokenizer.hpp"

#include <utility>

namespace tilmora {

namespace {

/// Commands that only read what shows, or let the clock run: they leave any modal open.
bool onlyReads(const CommandArgs& args) {
    const std::string& name = args.text(0);
    if (name == "show" || name == "expect" || name == "wait" || name == "help") return true;
    // `menu` and `menu "Title"` print the status menu; `menu pick` works it.
    if (name == "menu") return args.size() < 2 || args.quoted(1) || args.text(1) != "pick";
    if (name == "ui" && args.size() > 1 && !args.quoted(1))
        return args.text(1) == "show" || args.text(1) == "windows";
    return false;
}

} // namespace

NestedCommands::NestedCommands(std::function<void(const std::string&)> execute, std::function<bool()> endsSession,
                               std::function<bool(const std::string&)> passes,
                               std::function<void(const std::string&)> closing)
    : execute_(std::move(execute))
    , endsSession_(std::move(endsSession))
    , passes_(std::move(passes))
    , closing_(std::move(closing)) {}

void NestedCommands::addKind(platform::ui::ModalKind kind, Kind how) {
    kinds_[kind] = std::move(how);
}

void NestedCommands::setSource(const LineSource* source, std::function<void()> prompt) {
    source_ = source;
    prompt_ = std::move(prompt);
}

std::optional<std::string> NestedCommands::next() {
    if (pending_) return std::exchange(pending_, std::nullopt);
    if (!source_) return std::nullopt;
    if (prompt_) prompt_();
    return (*source_)();
}

bool NestedCommands::leavesOpen(const platform::ui::OpenModal& modal, const CommandArgs& args) const {
    if (args.size() == 0) return true;
    if (onlyReads(args)) return true;
    const auto it = kinds_.find(modal.kind);
    if (it == kinds_.end()) return false;
    return it->second.inputs.contains(args.text(0)) || (it->second.takes && it->second.takes(modal, args));
}

bool NestedCommands::attend(const platform::ui::OpenModal& modal) {
    const auto it = kinds_.find(modal.kind);
    if (it != kinds_.end() && it->second.opened) it->second.opened(modal);
    // Outside `run` (a line run by itself) nothing more is read: the toolkit answers the modal.
    if (!source_) return false;
    ++depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    bool forCommand = false;
    while (modal.isOpen()) {
        if (endsSession_()) break;
        auto line = next();
        if (!line) break;
        bool stays = true;
        try {
            if (const auto text = Tokenizer::commandText(*line))
                stays = leavesOpen(modal, CommandArgs(Tokenizer::split(*text)));
        } catch (const CommandError&) {
            // A line that does not parse is run as it is: it reports its error and leaves the modal.
        }
        if (!stays && passes_ && passes_(*line)) {
            // The command acts on what lies behind the modal: the modal closes first, as a click
            // elsewhere closes it, and the line runs next, after it closed.
            if (closing_) closing_(*line);
            pending_ = std::move(*line);
            forCommand = true;
            break;
        }
        // A command the modal takes, or a refused line, which reports its error and changes nothing.
        execute_(*line);
    }
    if (!modal.isOpen()) return true;
    modal.close();
    if (forCommand && it != kinds_.end() && it->second.closedForCommand) it->second.closedForCommand();
    return true;
}

} // namespace tilmora
