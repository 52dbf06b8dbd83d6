#pragma once
#include <functional>
#include <string>
#include <vector>

// An ordered list of text lines. Controls that show lists (memo, list box,
// combo box, radio group) keep one and redraw when it changes.
class TStrings {
 public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;
  virtual ~TStrings() = default;

  int Add(const std::string& line);  // returns the new line's index
  void Insert(int index, const std::string& line);
  void Delete(int index);
  void Clear();
  int Count() const { return int(lines_.size()); }
  const std::string& Strings(int index) const { return lines_.at(size_t(index)); }
  const std::string& operator[](int index) const { return Strings(index); }
  void setString(int index, const std::string& line);
  int IndexOf(const std::string& line) const;
  // All lines joined with "\n" after each line; setText splits on line breaks.
  std::string Text() const;
  void setText(const std::string& text);
  void Assign(const TStrings& other);
  bool SaveToFile(const std::string& path) const;
  const std::vector<std::string>& lines() const { return lines_; }

  // Set by the owning control to learn of changes.
  std::function<void()> onChanged;
  std::function<void(const std::string&)> onAppended;  // fast path for Add at the end

 private:
  void changed() {
    if (onChanged) onChanged();
  }
  std::vector<std::string> lines_;
};

using TStringList = TStrings;
