/*
 * Makes missing locales with localedef under the build tree and tells whether the run is under CI.
 * The first cyrillicLocales call in a process runs make, which holds a file lock while it checks
 * and builds each locale; later calls return the same result, a failure included.
 */
#include "locales.hpp"

#include "build_tree.hpp"
#include "child_set_up.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace bitlab::test {
namespace {

// localedef -i NAME -f CHARMAP DIR/NAME.CHARMAP, its output dropped.
bool makeLocale(const std::string& dir, const std::string& name, const std::string& charmap)
{
    const std::string target = dir + "/" + name + "." + charmap;
    struct stat status;
    // LC_CTYPE marks a locale as made, so a process that waited for the lock finds the file and
    // forks nothing.
    if (::stat((target + "/LC_CTYPE").c_str(), &status) == 0) {
        return true;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        setUpOrEnd(null >= 0 && ::dup2(null, 1) == 1 && ::dup2(null, 2) == 2, "silence localedef");
        ::execlp("localedef", "localedef", "-i", name.c_str(), "-f", charmap.c_str(), target.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int result = 0;
    if (child < 0 || ::waitpid(child, &result, 0) != child) {
        return false;
    }
    // localedef may warn (status 1) and still write the locale.
    return ::stat((target + "/LC_CTYPE").c_str(), &status) == 0;
}

MadeLocales make()
{
    const std::string dir = buildTree() + "/test-locales";
    ::mkdir(dir.c_str(), 0755);
    // One process makes them while the others wait.
    const int lock = ::open((dir + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        return {"", "cannot lock " + dir};
    }
    MadeLocales made{dir, ""};
    // The first failure empties the path and ends the loop: a caller gets either all three locales
    // or a reason.
    for (const auto& [name, charmap] : {std::pair{"ru_RU", "KOI8-R"}, {"ru_RU", "ISO-8859-5"}, {"bg_BG", "UTF-8"}}) {
        if (!makeLocale(dir, name, charmap)) {
            made = {"", std::string("localedef cannot make ") + name + "." + charmap +
                            " (the charmaps come with Debian's package locales)"};
            break;
        }
    }
    ::close(lock);
    return made;
}

}  // namespace

const MadeLocales& cyrillicLocales()
{
    static const MadeLocales made = make();
    return made;
}

bool underCi()
{
    const char* ci = std::getenv("CI");
    // CI unset, empty, "false" or "0" means no; another value, such as "true" or "1", means yes.
    return ci != nullptr && *ci != '\0' && std::string(ci) != "false" && std::string(ci) != "0";
}

}  // namespace bitlab::test
