// A stand-in for the core for starting the Windows client under Wine: the three command lines the
// client uses, with nothing behind them.
//
//   xray.exe version                          a version line in the core's own form
//   xray.exe run -config PATH                 listens on 127.0.0.1 at every port of the document's
//                                             inbounds, accepts connections and closes them, until
//                                             it is ended
//   xray.exe api statsquery -s ADDR -pattern P   a statistics answer with small growing counters
//
// Each call is appended to fake_xray_calls.txt beside the executable (one line: the arguments).

#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string besideExe(const char *name)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    const auto slash = dir.find_last_of("\\/");
    return (slash == std::string::npos ? std::string() : dir.substr(0, slash + 1)) + name;
}

void recordCall(int argc, char **argv)
{
    std::ofstream log(besideExe("fake_xray_calls.txt"), std::ios::app);
    for (int i = 1; i < argc; ++i)
        log << (i > 1 ? " " : "") << argv[i];
    log << "\n";
}

// The ports of the inbounds: every "port" inside the document's "inbounds" array.
std::vector<int> inboundPorts(const std::string &document)
{
    std::vector<int> ports;
    const auto start = document.find("\"inbounds\"");
    if (start == std::string::npos)
        return ports;
    const auto open = document.find('[', start);
    if (open == std::string::npos)
        return ports;
    int depth = 0;
    std::size_t end = open;
    for (; end < document.size(); ++end) {
        if (document[end] == '[')
            ++depth;
        else if (document[end] == ']' && --depth == 0)
            break;
    }
    const std::string inbounds = document.substr(open, end - open);
    static const std::regex port(R"re("port"\s*:\s*(\d+))re");
    for (auto it = std::sregex_iterator(inbounds.begin(), inbounds.end(), port); it != std::sregex_iterator(); ++it)
        ports.push_back(std::stoi((*it)[1]));
    return ports;
}

int run(const char *configPath)
{
    std::ifstream in(configPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Failed to read config file: %s\n", configPath);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<int> ports = inboundPorts(text.str());

    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return 1;
    std::vector<SOCKET> servers;
    for (int port : ports) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<u_short>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (s == INVALID_SOCKET || bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || listen(s, 16) != 0) {
            std::fprintf(stderr, "Failed to listen on 127.0.0.1:%d\n", port);
            return 1;
        }
        servers.push_back(s);
    }
    std::printf("Xray (fake) started, %zu inbounds\n", servers.size());
    std::fflush(stdout);
    for (;;) {
        fd_set ready;
        FD_ZERO(&ready);
        for (SOCKET s : servers)
            FD_SET(s, &ready);
        if (select(0, &ready, nullptr, nullptr, nullptr) == SOCKET_ERROR)
            return 1;
        for (SOCKET s : servers) {
            if (FD_ISSET(s, &ready)) {
                SOCKET client = accept(s, nullptr, nullptr);
                if (client != INVALID_SOCKET)
                    closesocket(client);
            }
        }
    }
}

int statsQuery()
{
    // Counters that grow with each query, so the speed shown is not always zero.
    const std::string countFile = besideExe("fake_xray_stats.txt");
    long long n = 0;
    {
        std::ifstream in(countFile);
        in >> n;
    }
    std::ofstream(countFile) << n + 1;
    std::printf("{\n  \"stat\": [\n    {\"name\": \"outbound>>>proxy>>>traffic>>>uplink\", \"value\": %lld},\n"
                "    {\"name\": \"outbound>>>proxy>>>traffic>>>downlink\", \"value\": %lld}\n  ]\n}\n",
                (n + 1) * 2048, (n + 1) * 16384);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    recordCall(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "version") == 0) {
        std::printf("Xray 26.6.1 (fake core for the Windows smoke test)\n");
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "run") == 0 && std::strcmp(argv[2], "-config") == 0)
        return run(argv[3]);
    if (argc >= 3 && std::strcmp(argv[1], "api") == 0 && std::strcmp(argv[2], "statsquery") == 0)
        return statsQuery();
    std::fprintf(stderr, "usage: xray.exe version | run -config PATH | api statsquery ...\n");
    return 2;
}
