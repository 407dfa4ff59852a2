#pragma once

class LocalStore;

// The earning, deduction and leave types most businesses start with, written in one
// transaction so that a failure leaves none of them.
void addUsualPayItems(LocalStore& store);
