/*
 * Runs job(index) on count threads for each round started by start, and wait blocks until every
 * thread has finished that round. Threads persist across rounds and are added as needed. The
 * destructor stops and joins them.
 */
#include "muhurtha/WorkerPool.h"

#include "calc/SweEphemeris.h"

WorkerPool::~WorkerPool()
{
    wait();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread &t : m_threads)
        t.join();
}

void WorkerPool::start(int count, std::function<void(int)> job)
{
    wait();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_job = std::move(job);
        m_count = count;
        m_running = count;
        // A new round number wakes exactly the threads whose index is below count; threads with a
        // higher index sleep through the round.
        ++m_round;
    }
    while (int(m_threads.size()) < count) {
        const int index = int(m_threads.size());
        m_threads.emplace_back([this, index] { serve(index); });
    }
    m_wake.notify_all();
}

void WorkerPool::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finished.wait(lock, [this] { return m_running == 0; });
}

void WorkerPool::serve(int index)
{
    // A thread made during a round takes part in that round.
    unsigned long seen = 0;
    for (;;) {
        std::function<void(int)> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || (m_round != seen && index < m_count); });
            if (m_stop)
                break;
            seen = m_round;
            job = m_job;
        }
        // The job runs outside the lock, so the threads work in parallel.
        job(index);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_running;
        }
        m_finished.notify_all();
    }
    SweEphemeris::endThread();
}
