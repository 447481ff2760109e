#pragma once
// An ordered list of steps that several pages contribute to: each page adds its own steps under
// the step number that fixes their place, and whoever runs the list runs them in that order
// (steps under one number in the order they were added).
#include <functional>
#include <map>
#include <vector>

template <typename... Args>
class TStepList {
public:
    using Step = std::function<void(Args...)>;

    void add(int stepNumber, Step step) { steps_[stepNumber].push_back(std::move(step)); }
    // A step may add steps (a page it makes joins): those under a later number run as well.
    void run(Args... args) const {
        for (auto entry = steps_.begin(); entry != steps_.end(); ++entry)
            for (size_t i = 0; i < entry->second.size(); ++i) {
                const Step step = entry->second[i];
                step(args...);
            }
    }
    // The step numbers in running order, each once.
    std::vector<int> numbers() const {
        std::vector<int> out;
        for (const auto& entry : steps_) out.push_back(entry.first);
        return out;
    }
    bool empty() const { return steps_.empty(); }

    // Where the list stands (the steps under each number), and the steps added since then, each
    // under its number: what a page made after the start contributed. Steps are only ever added.
    using Mark = std::map<int, size_t>;
    Mark mark() const {
        Mark m;
        for (const auto& [number, steps] : steps_) m[number] = steps.size();
        return m;
    }
    TStepList addedSince(const Mark& m) const {
        TStepList out;
        for (const auto& [number, steps] : steps_) {
            const auto at = m.find(number);
            for (size_t i = at == m.end() ? 0 : at->second; i < steps.size(); ++i) out.add(number, steps[i]);
        }
        return out;
    }

private:
    std::map<int, std::vector<Step>> steps_;
};
