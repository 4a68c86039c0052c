/*
 * Owns one descriptor, -1 meaning none: Reset and the destructor close a held one, and a move
 * leaves the source at -1 so only one owner closes it.
 */
#pragma once

#include <unistd.h>
#include <utility>

// A descriptor that closes itself.
class CUniqueFd
{
public:
    explicit CUniqueFd(int fd = -1) : m_fd(fd) {}
    ~CUniqueFd() { Reset(-1); }
    CUniqueFd(CUniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    // A self-move keeps the descriptor open: exchange sets m_fd to -1 first, so Reset closes
    // nothing and takes the value back.
    CUniqueFd& operator=(CUniqueFd&& other) noexcept
    {
        Reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    int Get() const { return m_fd; }
    void Reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};
