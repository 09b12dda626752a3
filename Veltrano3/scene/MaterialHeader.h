#pragma once

class QObject;

// The first lines of every material's debug dump: a rule, "<object name>:",
// a rule and an empty line.
void showMaterialHeader(QObject* material);
