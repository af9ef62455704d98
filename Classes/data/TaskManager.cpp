/*
 * Owns the task tables and the current tasks, in a singleton built on first use. Construction
 * loads the type table first, because each task takes its icon paths from its type and its texts
 * from DataCenter. Current tasks are copies of table tasks, and progress updates only change these
 * copies in memory. saveTaskProgress writes them as compact JSON to the save row, and the reader
 * set up by registerRowReader later hands that row back to restoreTaskProgress.
 */
#include "Classes/data/TaskManager.h"

#include <algorithm>
#include <cstdio>

#include <json/json.h>

#include "Classes/data/DataCenter.h"
#include "Classes/data/GameDataReader.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/base/KTLog.h"

namespace {
TaskManager* g_instance = nullptr;

// Fills the id into a printf pattern and cuts the result to 63 characters: "taskDesc_%03d" with 7
// gives "taskDesc_007".
std::string formatKey(const char* pattern, int id) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, id);
    return key;
}
} // namespace

TaskManager* TaskManager::getInstance() {
    if (!g_instance) {
        g_instance = new TaskManager();
    }
    return g_instance;
}

void TaskManager::purgeInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void TaskManager::registerRowReader() {
    // The reader builds the manager on first use, so the tables are loaded before restore looks up
    // saved ids. The text is stored first because restore reads it from savedText.
    SaveDatabase::setRowReader(DB_TASK_PROGRESS, [](const std::string& value) {
        TaskManager* manager = getInstance();
        manager->setSavedText(value);
        manager->restoreTaskProgress();
    });
}

TaskManager::TaskManager() {
    loadTaskData();
}

void TaskManager::loadTaskData() {
    ResourceUtil* util = ResourceUtil::getInstance();
    {
        GameDataReader reader(util->getDataPath("data/db/", "taskTypeData.dat"), true);
        if (!reader.isLoaded()) {
            kite::KTLog("taskTypeData.dat not loaded, tasks have no icons");
        }
        // A count comes first, then each type has a short id and two strings. The loop stops at
        // the first failed read and drops that partial record, keeping the types read so far.
        // emplace keeps the first type of a repeated id.
        int count = reader.readShort();
        for (int i = 0; i < count && !reader.isFailed(); ++i) {
            auto type = std::make_unique<TaskTypeDomain>();
            type->id = reader.readShort();
            type->firstImage = reader.readString();
            type->secondImage = reader.readString();
            if (reader.isFailed()) {
                break;
            }
            int32_t id = type->id;
            taskTypes.emplace(id, std::move(type));
        }
    }
    GameDataReader reader(util->getDataPath("data/db/", "taskData.dat"), true);
    if (!reader.isLoaded()) {
        kite::KTLog("taskData.dat not loaded, no tasks");
        return;
    }
    DataCenter* data = DataCenter::getInstance();
    int count = reader.readShort();
    // Each record holds an id, a type, four shorts, a flag byte where 1 means set, an int target
    // and two more shorts. A record cut short by a failed read is dropped.
    for (int i = 0; i < count && !reader.isFailed(); ++i) {
        auto task = std::make_unique<TaskDomain>();
        task->id = reader.readShort();
        task->type = reader.readShort();
        for (int16_t& value : task->values) {
            value = reader.readShort();
        }
        task->flag = reader.readByte() == 1;
        task->target = reader.readInt();
        task->furtherValue = reader.readShort();
        task->reward = reader.readShort();
        if (reader.isFailed()) {
            break;
        }
        // A task whose type is not in the type table keeps empty icon paths.
        auto type = taskTypes.find(task->type);
        if (type != taskTypes.end()) {
            task->firstIcon = util->getImagePath("images/Scene/Task/", type->second->firstImage);
            task->secondIcon = util->getImagePath("images/Scene/Task/", type->second->secondImage);
        }
        task->shortDescription = data->getText(formatKey("taskSimpleDesc_%03d", task->id));
        task->description = data->getText(formatKey("taskDesc_%03d", task->id));
        int32_t id = task->id;
        tasks.emplace(id, std::move(task));
    }
}

// The copy always starts unfinished, whatever progress it is given. A restored task that had
// reached its target stays unfinished until its next progress update.
void TaskManager::appendCopy(const TaskDomain& task, int progress) {
    auto copy = std::make_unique<TaskDomain>(task);
    copy->progress = progress;
    copy->finished = false;
    currentTasks.push_back(std::move(copy));
}

void TaskManager::ensureCurrentTask() {
    if (!currentTasks.empty()) {
        return;
    }
    int id = GameTools::getInstance()->randomInt(0, kLastTaskId);
    const TaskDomain* task = getTaskById(id);
    if (!task) {
        // The table lacks a drawn id: no task this time rather than a made-up one.
        kite::KTLog("task %d is not in taskData.dat, no task drawn", id);
        return;
    }
    appendCopy(*task, 0);
    saveTaskProgress();
}

void TaskManager::clearCurrentTasks() {
    currentTasks.clear();
}

// Finished tasks are skipped, so their progress freezes, and nothing is saved here. With target
// 10, a value of 12 sets progress to 12 and finishes the task.
void TaskManager::setTaskProgress(int type, int value) {
    for (auto& task : currentTasks) {
        if (task->finished || task->type != type) {
            continue;
        }
        task->progress = value;
        if (task->target <= task->progress) {
            task->finished = true;
        }
    }
}

void TaskManager::addTaskProgress(int type, int amount) {
    for (auto& task : currentTasks) {
        if (task->finished || task->type != type) {
            continue;
        }
        // The sum is taken in 64 bits and capped at the target: progress 8 plus 5 with target 10
        // gives 10 and finishes the task. Like setTaskProgress, this does not save.
        long long sum = static_cast<long long>(task->progress) + amount;
        task->progress = static_cast<int32_t>(std::min<long long>(task->target, sum));
        if (task->target <= task->progress) {
            task->finished = true;
        }
    }
}

int TaskManager::getFinishedTaskReward() const {
    if (currentTasks.empty() || !currentTasks.front()->finished) {
        return 0;
    }
    return currentTasks.front()->reward;
}

const TaskDomain* TaskManager::getTaskById(int id) const {
    auto it = tasks.find(id);
    return it == tasks.end() ? nullptr : it->second.get();
}

void TaskManager::saveTaskProgress() {
    Json::Value root;
    // jsoncpp fills slot 0 of each entry with null, giving [null, id, progress]. With no current
    // tasks the root stays null, and restoreTaskProgress later reads that text as no tasks.
    for (size_t i = 0; i < currentTasks.size(); ++i) {
        Json::Value& entry = root[static_cast<Json::ArrayIndex>(i)];
        entry[1] = currentTasks[i]->id;
        entry[2] = currentTasks[i]->progress;
    }
    savedText = GameTools::getInstance()->stripWhitespace(root.toStyledString(), 0);
    SaveDatabase::getInstance()->write(DB_TASK_PROGRESS, savedText);
}

void TaskManager::restoreTaskProgress() {
    if (savedText.empty()) {
        return;
    }
    Json::Value root;
    bool parsed = parseJsonText(savedText, root);
    // The list is cleared before the shape is checked, so an unreadable row leaves no current task
    // rather than the old ones.
    clearCurrentTasks();
    if (!parsed || !root.isArray()) {
        kite::KTLog("saved task row is not a JSON array, no current task");
        return;
    }
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        const Json::Value& entry = root[i];
        if (!entry.isArray() || entry.size() < 2 || !entry[1].isInt()) {
            kite::KTLog("saved task row: element %u has no id, skipped", i);
            continue;
        }
        const TaskDomain* task = getTaskById(entry[1].asInt());
        if (!task) {
            kite::KTLog("saved task row: no task %d, skipped", entry[1].asInt());
            continue;
        }
        // A missing or non-integer progress falls back to 0.
        int progress = entry.size() > 2 && entry[2].isInt() ? entry[2].asInt() : 0;
        appendCopy(*task, progress);
    }
}
