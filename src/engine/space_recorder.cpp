/*
 * Keeps a per-thread stack of recorders through one thread_local pointer: each constructor pushes
 * itself, each destructor restores the outer one, and Add sums by folder into whichever is
 * innermost, doing nothing when none lives.
 */
#include "engine/space_recorder.h"

namespace
{
thread_local CSpaceRecorder* t_pRecorder = nullptr;
} // namespace

CSpaceRecorder::CSpaceRecorder() : m_pOuter(t_pRecorder)
{
    t_pRecorder = this;
}

CSpaceRecorder::~CSpaceRecorder()
{
    t_pRecorder = m_pOuter;
}

void CSpaceRecorder::Add(const std::string& strFolder, int64_t nFiles, int64_t nBytes, bool bRecycle)
{
    if (!t_pRecorder)
        return;
    CSpaceRecorder& r = *t_pRecorder;
    r.m_bRecycle = bRecycle;
    const auto [it, bNew] = r.m_index.emplace(strFolder, r.m_freed.size());
    if (bNew)
        r.m_freed.push_back({strFolder, 0, 0});
    r.m_freed[it->second].m_nFiles += nFiles;
    r.m_freed[it->second].m_nBytes += nBytes;
}
