#pragma once
// The connection settings: system settings (model kind, baud rate, port, class; written to
// sysfix.dat for the next start), the station (stafix.dat, applied at once) and the class
// choice.

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "core/child_window.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavrin {

// Reads a selection list: fixed records of recordLength bytes, texts of textLength bytes.
std::vector<std::string> ReadListTexts(const App& app, const std::string& file, int recordLength, int textLength);

// Rewrites the first two bytes of fixed 4-byte records of a settings file with two decimal
// digits, keeping everything else; the file is replaced whole or not at all.
void WriteSettingRecords(const std::string& path, const std::vector<std::pair<int, int>>& recordValues);

class sysset_frm : public ChildForm {
  Q_OBJECT
 public:
  explicit sysset_frm(App& app);
  std::vector<std::string> KindNames, BaudNames, PortNames;
  int StoredClass = 0;
  int ClassOptionsEnabled = 0;

  std::array<QComboBox*, 3> Combo1{};
  std::array<QLabel*, 4> Panel3D1{};
  QGroupBox* Frame3D1 = nullptr;
  std::array<QRadioButton*, 4> Option3D1{};
  std::array<QPushButton*, 2> Command3D1{};

  void Command3D1_Click(int index);
  void EnableClassOptions(int on);

 protected:
  void Form_Load() override;

 private:
  void kindChanged(int position);
};

class staset_frm : public ChildForm {
  Q_OBJECT
 public:
  explicit staset_frm(App& app);
  std::vector<std::string> StationNames;
  QComboBox* Combo1 = nullptr;  // Combo1(1)
  QLabel* Panel3D1 = nullptr;   // Panel3D1(1)
  std::array<QPushButton*, 2> Command3D1{};
  void Command3D1_Click(int index);

 protected:
  void Form_Load() override;
};

// The class choice: ClassSelectCancel is 1 when cancelled, 0 when confirmed.
struct ClassSelection {
  int ClassSelectCancel = 1;
};

class selectcls_frm : public ChildForm {
  Q_OBJECT
 public:
  explicit selectcls_frm(App& app);
  QGroupBox* Frame3D1 = nullptr;
  std::array<QRadioButton*, 4> Option3D1{};
  std::array<QPushButton*, 2> Command3D1{};
  void Command3D1_Click(int index);

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;
};

}  // namespace tavrin
