/*
 * Holds the sky duel's tuning as plain get/set pairs with no checks or derived values; every field
 * reads 0 until a loader sets it.
 */
#pragma once

#include <cstdint>

// Tuning of the sky duel, read from "skyWarDate.dat".
class SkyWarDomain {
public:
    int8_t getHeroDuelHp() const { return heroDuelHp; }
    void setHeroDuelHp(int8_t value) { heroDuelHp = value; }
    int8_t getEnemyHitDamage() const { return enemyHitDamage; }
    void setEnemyHitDamage(int8_t value) { enemyHitDamage = value; }
    int8_t getEnemyBaseHp() const { return enemyBaseHp; }
    void setEnemyBaseHp(int8_t value) { enemyBaseHp = value; }
    int8_t getEnemyMaxHp() const { return enemyMaxHp; }
    void setEnemyMaxHp(int8_t value) { enemyMaxHp = value; }
    int8_t getEnemyHpStep() const { return enemyHpStep; }
    void setEnemyHpStep(int8_t value) { enemyHpStep = value; }
    int32_t getDuelInterval() const { return duelInterval; }
    void setDuelInterval(int32_t value) { duelInterval = value; }
    float getEnemyMoveTimeMin() const { return enemyMoveTimeMin; }
    void setEnemyMoveTimeMin(float value) { enemyMoveTimeMin = value; }
    float getEnemyMoveTimeStart() const { return enemyMoveTimeStart; }
    void setEnemyMoveTimeStart(float value) { enemyMoveTimeStart = value; }
    float getEnemyMoveTimeStep() const { return enemyMoveTimeStep; }
    void setEnemyMoveTimeStep(float value) { enemyMoveTimeStep = value; }

private:
    // The hit point and damage fields are int8_t, so they hold -128 to 127; a wider int handed to
    // a setter is converted, so 200 arrives as -56 on two's-complement targets.
    int8_t heroDuelHp = 0;
    int8_t enemyHitDamage = 0;
    int8_t enemyBaseHp = 0;
    int8_t enemyMaxHp = 0;
    int8_t enemyHpStep = 0;
    int32_t duelInterval = 0;
    // The three move times are floats starting at 0.0f; nothing here keeps the minimum below the
    // start or the step positive.
    float enemyMoveTimeMin = 0.0f;
    float enemyMoveTimeStart = 0.0f;
    float enemyMoveTimeStep = 0.0f;
};
