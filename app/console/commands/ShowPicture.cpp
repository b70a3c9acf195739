#include "console/commands/ShowPicture.hpp"

#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/ConsoleSession.hpp"
#include "platform/control/ScreenCapture.hpp"

#include <ostream>

namespace tilmora {

namespace {

const char* const kUsage = "usage: show picture FILE.png [display N] [scale S]";

} // namespace

PictureLine parsePicture(const CommandArgs& args) {
    // show picture FILE [display N] [scale S]: the options in any order, each at most once.
    if (args.argumentCount() < 2) throw CommandError(kUsage);
    PictureLine line{args.text(2), {}};
    const std::string& file = line.file;
    // The picture is PNG data: a name that says otherwise would mislead whoever opens the file.
    if (file.size() <= 4 || file.substr(file.size() - 4) != ".png")
        throw CommandError("a picture is a PNG file: its name ends in \".png\" (" + file + ")");
    bool haveDisplay = false, haveScale = false;
    for (std::size_t i = 3; i < args.size(); i += 2) {
        const std::string& word = args.text(i);
        if (i + 1 >= args.size()) throw CommandError(kUsage);
        if (word == "display" && !haveDisplay) {
            line.options.display = CommandArgs::parseDisplayNumber(args.text(i + 1));
            haveDisplay = true;
        } else if (word == "scale" && !haveScale) {
            line.options.scale = args.number(i + 1);
            haveScale = true;
        } else {
            throw CommandError(kUsage);
        }
    }
    return line;
}

void showPicture(ConsoleSession& session, const CommandArgs& args) {
    const PictureLine line = parsePicture(args);
    const auto picture = platform::ui::ScreenCapture::writePNG(line.file, line.options);
    session.out() << "picture " << line.file << " " << picture.width() << " x " << picture.height() << "\n";
}

} // namespace tilmora
