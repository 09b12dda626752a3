#pragma once

#include <vector>

namespace TLV_CAL_Tests {

// A port on 127.0.0.1 that never answers a connect: a listening socket whose
// accept queue is full, so the kernel drops every further SYN.
class CBlackHole
{
public:
    CBlackHole();
    ~CBlackHole();
    CBlackHole(const CBlackHole&) = delete;
    CBlackHole& operator=(const CBlackHole&) = delete;

    unsigned short port() const { return m_port; }

private:
    int m_listener = -1;
    std::vector<int> m_fillers;
    unsigned short m_port = 0;
};

// A port on 127.0.0.1 that accepts connections and never says a word.
class CSilentServer
{
public:
    CSilentServer();
    ~CSilentServer();
    CSilentServer(const CSilentServer&) = delete;
    CSilentServer& operator=(const CSilentServer&) = delete;

    unsigned short port() const { return m_port; }

private:
    int m_listener = -1;
    unsigned short m_port = 0;
};

// A port on 127.0.0.1 where nothing listens, so a connect is refused.
unsigned short closedPort();

} // namespace TLV_CAL_Tests
