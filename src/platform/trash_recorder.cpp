/*
 * A thread-local pointer names the innermost live recorder: each constructor stacks itself over
 * the outer one and each destructor puts that back, so recorders on one thread must end in reverse
 * order.
 */
#include "platform/trash_recorder.h"

namespace
{
thread_local CTrashRecorder* t_pRecorder = nullptr;
} // namespace

CTrashRecorder::CTrashRecorder() : m_pOuter(t_pRecorder)
{
    t_pRecorder = this;
}

CTrashRecorder::~CTrashRecorder()
{
    t_pRecorder = m_pOuter;
}

void CTrashRecorder::Add(CTrashedFile file)
{
    if (t_pRecorder)
        t_pRecorder->m_files.push_back(std::move(file));
}

const CTrashedFile* CTrashRecorder::LastAdded()
{
    return t_pRecorder && !t_pRecorder->m_files.empty() ? &t_pRecorder->m_files.back() : nullptr;
}
