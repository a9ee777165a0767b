#pragma once
// Threads kept from one run of a job to the next. The Swiss Ephemeris keeps
// its open files and the parts of them it has read per thread; a new thread
// pays for reading them again, which for a search of a year is as much as
// a tenth of its work.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    WorkerPool() = default;
    // Waits for the job that runs and ends the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // Runs job(0) to job(count - 1), each on a thread of the pool (made when
    // the pool has fewer), and returns at once. The job must not throw.
    void start(int count, std::function<void(int)> job);
    // Returns when every call of the last start has returned.
    void wait();

private:
    void serve(int index);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::vector<std::thread> m_threads;
    std::function<void(int)> m_job;
    unsigned long m_round = 0; // counts the starts
    int m_count = 0;           // threads taking part in this round
    int m_running = 0;         // of them, still in the job
    bool m_stop = false;
};
