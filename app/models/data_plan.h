#pragma once

#include <QString>

#include <vector>

// One purchasable plan.
struct DataPlan
{
    QString name;
    QString data; // as shown, such as "Unlimited"; a number in it is read as gigabytes
    int days = 0;
    QString price;
    int devices = 0;
    bool popular = false;

    // days / 30, rounded to the nearest integer, halves away from zero.
    int months() const;

    bool operator==(const DataPlan &) const = default;
};

// The fixed table of plans, in the order they are offered.
const std::vector<DataPlan> &dataPlans();
