/*
 * Makes two Russian locales in the build tree by running localedef in a child process. The first
 * call of cyrillicLocales() does the work under a file lock, and later calls in the process get
 * the same result. A failure comes back as an empty path with its reason, so the caller can choose
 * between skipping and failing.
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

namespace bitlab::test {
namespace {

// localedef -i ru_RU -f CHARMAP DIR/ru_RU.CHARMAP, its output dropped.
bool makeLocale(const std::string& dir, const std::string& charmap)
{
    const std::string target = dir + "/ru_RU." + charmap;
    struct stat status;
    // LC_CTYPE stands for the whole locale: once it exists, localedef is not run again.
    if (::stat((target + "/LC_CTYPE").c_str(), &status) == 0) {
        return true;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        setUpOrEnd(null >= 0 && ::dup2(null, 1) == 1 && ::dup2(null, 2) == 2, "silence localedef");
        ::execlp("localedef", "localedef", "-i", "ru_RU", "-f", charmap.c_str(), target.c_str(),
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
    // The lock lasts until the descriptor is closed. A process that waited here then finds the
    // locales made.
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        return {"", "cannot lock " + dir};
    }
    MadeLocales made{dir, ""};
    for (const char* charmap : {"KOI8-R", "ISO-8859-5"}) {
        if (!makeLocale(dir, charmap)) {
            // One failure gives up the path for both locales, even if the first was made.
            made = {"", std::string("localedef cannot make ru_RU.") + charmap +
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
    // CI unset, empty, "false" or "0" all count as no CI.
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::string(ci) != "false" && std::string(ci) != "0";
}

}  // namespace bitlab::test
