// Stand-ins for the Windows tools `reg`, `powershell.exe` and `taskkill`, for tests on any system.
// One program, built under each name; what it does depends on that name.
//
// Every call is appended to ORVIK_FAKE_TOOLS_LOG as a JSON line {"tool", "args"}.
// reg keeps an emulated registry in the JSON file ORVIK_FAKE_REG_FILE:
//   {"HKEY_CURRENT_USER\\...": {"ValueName": {"type": "REG_SZ", "data": "text"}}}
// with REG_DWORD data kept as `reg query` prints it ("0x1"). It supports
//   query KEY /v NAME | add KEY /v NAME /t TYPE /d DATA /f | delete KEY /v NAME /f
// and answers with Windows line ends in the real layout; a missing value gives exit code 1.
// powershell.exe sleeps ORVIK_FAKE_POWERSHELL_SLEEP_MS when set. taskkill ends nothing.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

const char *const missingValue = "ERROR: The system was unable to find the specified registry key or value.\r\n";

std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    return text;
}

void writeAll(int fd, const std::string &text)
{
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

// Opens and locks a file; the lock goes with the process.
int openLocked(const char *path)
{
    const int fd = open(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0) {
        std::perror(path);
        std::exit(3);
    }
    flock(fd, LOCK_EX);
    return fd;
}

void record(const std::string &tool, const std::vector<std::string> &args)
{
    const char *path = std::getenv("ORVIK_FAKE_TOOLS_LOG");
    if (!path)
        return;
    const int fd = openLocked(path);
    lseek(fd, 0, SEEK_END);
    writeAll(fd, Json{{"tool", tool}, {"args", args}}.dump() + "\n");
    close(fd);
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::optional<std::string> option(const std::vector<std::string> &args, const std::string &name)
{
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (lower(args[i]) == name)
            return args[i + 1];
    return std::nullopt;
}

std::string fullKey(const std::string &key)
{
    const size_t slash = key.find('\\');
    const std::string root = lower(key.substr(0, slash));
    const std::string rest = slash == std::string::npos ? std::string() : key.substr(slash);
    if (root == "hkcu")
        return "HKEY_CURRENT_USER" + rest;
    if (root == "hklm")
        return "HKEY_LOCAL_MACHINE" + rest;
    return key;
}

int fail(const char *text)
{
    std::fputs(text, stderr);
    return 1;
}

int reg(const std::vector<std::string> &args)
{
    if (args.size() < 2)
        return fail("ERROR: Invalid syntax.\r\n");
    const char *path = std::getenv("ORVIK_FAKE_REG_FILE");
    if (!path)
        return fail("ORVIK_FAKE_REG_FILE is not set\n");
    const std::string command = lower(args[0]);
    const std::string key = fullKey(args[1]);
    const std::string name = option(args, "/v").value_or("");

    const int fd = openLocked(path);
    const std::string text = readAll(fd);
    Json registry = text.find_first_not_of(" \r\n\t") == std::string::npos ? Json::object() : Json::parse(text);
    Json &values = registry[key];
    if (!values.is_object())
        values = Json::object();
    // Value names are not case-sensitive; the stored spelling is the one printed.
    std::optional<std::string> existing;
    for (auto it = values.begin(); it != values.end(); ++it)
        if (lower(it.key()) == lower(name))
            existing = it.key();

    if (command == "query") {
        if (!existing)
            return fail(missingValue);
        const Json &value = values[*existing];
        std::printf("\r\n%s\r\n    %s    %s    %s\r\n\r\n", key.c_str(), existing->c_str(),
                    value["type"].get<std::string>().c_str(), value["data"].get<std::string>().c_str());
        return 0;
    }
    if (command == "add") {
        const std::string type = option(args, "/t").value_or("REG_SZ");
        std::string data = option(args, "/d").value_or("");
        if (type == "REG_DWORD") {
            char *end = nullptr;
            const bool hex = lower(data).rfind("0x", 0) == 0;
            const unsigned long long number = std::strtoull(data.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
            if (data.empty() || (hex && data.size() == 2) || *end != '\0' || number > 0xffffffffULL)
                return fail("ERROR: Invalid syntax.\r\n");
            char formatted[32];
            std::snprintf(formatted, sizeof formatted, "0x%llx", number);
            data = formatted;
        }
        values[existing.value_or(name)] = Json{{"type", type}, {"data", data}};
    } else if (command == "delete") {
        if (!existing)
            return fail(missingValue);
        values.erase(*existing);
    } else {
        return fail("ERROR: Invalid syntax.\r\n");
    }
    if (ftruncate(fd, 0) != 0)
        return fail("cannot write the registry file\n");
    lseek(fd, 0, SEEK_SET);
    writeAll(fd, registry.dump(2));
    close(fd);
    std::fputs("The operation completed successfully.\r\n", stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string tool = argv[0];
    if (const size_t slash = tool.rfind('/'); slash != std::string::npos)
        tool = tool.substr(slash + 1);
    const std::vector<std::string> args(argv + 1, argv + argc);
    record(tool, args);
    if (tool == "reg")
        return reg(args);
    if (tool == "powershell.exe") {
        if (const char *ms = std::getenv("ORVIK_FAKE_POWERSHELL_SLEEP_MS"))
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoll(ms)));
        return 0;
    }
    return 0; // taskkill
}
