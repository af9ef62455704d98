#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GameDataReader;

// A kind of task with its two icon file names (in "images/Scene/Task/").
struct TaskTypeDomain {
    int32_t id = -1;
    std::string firstImage;
    std::string secondImage;
};

// A task: a goal for the coming run. Copies of table tasks are the current tasks.
struct TaskDomain {
    void init() { *this = TaskDomain(); }

    int32_t id = -1;
    int32_t type = -1;
    int16_t values[4] = {0, 0, 0, 0};
    bool flag = false;
    std::string firstIcon;
    std::string secondIcon;
    std::string description;
    std::string shortDescription;
    int32_t target = 0;
    int32_t furtherValue = -1;
    int16_t reward = 0;
    bool finished = false;
    int32_t progress = 0;
};

// The task tables ("taskTypeData.dat", "taskData.dat") and the current task, saved as row 200.
class TaskManager {
public:
    // Task ids a draw takes: 0 to kLastTaskId.
    static constexpr int kLastTaskId = 25;

    static TaskManager* getInstance();
    static void purgeInstance();
    // Hands row 200 of the start-up read to the manager; call before the read.
    static void registerRowReader();

    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    // Draws and saves a task when there is none.
    void ensureCurrentTask();
    void clearCurrentTasks();
    void setTaskProgress(int type, int value);
    void addTaskProgress(int type, int amount);
    // The reward of the first current task when it is finished, else 0.
    int getFinishedTaskReward() const;
    // The table task of an id, or null.
    const TaskDomain* getTaskById(int id) const;
    void saveTaskProgress();
    void restoreTaskProgress();

    const std::vector<std::unique_ptr<TaskDomain>>& getCurrentTasks() const { return currentTasks; }
    const std::map<int32_t, std::unique_ptr<TaskDomain>>& getTasks() const { return tasks; }
    const std::map<int32_t, std::unique_ptr<TaskTypeDomain>>& getTaskTypes() const {
        return taskTypes;
    }
    const std::string& getSavedText() const { return savedText; }
    void setSavedText(const std::string& text) { savedText = text; }

private:
    TaskManager();
    void loadTaskData();
    void appendCopy(const TaskDomain& task, int progress);

    std::vector<std::unique_ptr<TaskDomain>> currentTasks;
    std::string savedText;
    std::map<int32_t, std::unique_ptr<TaskDomain>> tasks;
    std::map<int32_t, std::unique_ptr<TaskTypeDomain>> taskTypes;
};
