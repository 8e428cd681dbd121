#pragma once

#include "run/SearchSink.h"

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Records what a run reports; answers "keep going?" from `answer` (always yes by default), and
// notes whether any call came on another thread than the one that made the sink.
struct RecordingSink : SearchSink {
    std::vector<std::string> found;
    std::vector<SearchProblem> problems;
    std::vector<SearchCounts> reports;
    int questions = 0;
    std::function<bool(int question)> answer;
    std::function<void(const SearchProblem&)> onProblem;
    std::thread::id owner = std::this_thread::get_id();
    bool offThread = false;

    void foundFile(const std::string& path) override
    {
        note();
        found.push_back(path);
    }
    void problem(const SearchProblem& problem) override
    {
        note();
        problems.push_back(problem);
        if (onProblem)
            onProblem(problem);
    }
    void progress(const SearchCounts& counts) override
    {
        note();
        reports.push_back(counts);
    }
    bool keepGoing() override
    {
        note();
        ++questions;
        return !answer || answer(questions);
    }

    std::vector<std::string> sortedFound() const
    {
        std::vector<std::string> sorted = found;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

private:
    void note() { offThread = offThread || std::this_thread::get_id() != owner; }
};
