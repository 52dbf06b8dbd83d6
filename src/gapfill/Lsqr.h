#pragma once
// Sparse linear equations and damped least squares by the LSQR iteration:
// minimises |A x - b|^2 + d^2 |x - x0|^2 without ever holding A, which the
// caller supplies as a product routine. Vectors are single precision; every
// scalar and every norm sum is double precision. The records live on the C
// heap for one driver call.
#include <cstdint>

struct dvec {
  int32_t length;
  float* elements;
};

struct lsqr_in {
  int32_t row_count;     // m
  int32_t column_count;  // n
  double damping;
  double atol;
  double btol;
  double conlim;
  int32_t iteration_limit;
  dvec* rhs;       // b on entry; the work vector u afterwards
  dvec* solution;  // x0 on entry, the solution on return
};

struct lsqr_out {
  int32_t termination_flag;  // 0 to 7, lowest condition that held
  int32_t iteration_count;
  double matrix_norm;
  double condition_estimate;
  double residual_norm;
  double normal_residual_norm;
  double solution_norm;
  dvec* solution;  // the input's solution vector, freed with the input record
  dvec* standard_errors;
};

struct lsqr_wrk {
  dvec* v;
  dvec* w;
};

// Mode 0 adds A x to y (m values); mode 1 adds A^T y to x (n values).
using lsqr_product = void (*)(int32_t mode, dvec* x, dvec* y, void* context);

struct lsqr_fnc {
  lsqr_product product;
};

// Each allocator returns null after lsqr_fail when the heap refuses it.
dvec* alloc_dvec(int32_t length);
void release_dvec(dvec* vector);
lsqr_in* alloc_lsqr_in(int32_t m, int32_t n);
void release_lsqr_in(lsqr_in* in);
lsqr_out* alloc_lsqr_out(int32_t m, int32_t n);
void release_lsqr_out(lsqr_out* out);
lsqr_wrk* alloc_lsqr_wrk(int32_t m, int32_t n);
void release_lsqr_wrk(lsqr_wrk* work);
lsqr_fnc* alloc_lsqr_fnc();
void release_lsqr_fnc(lsqr_fnc* function);

// All four records, the output sharing the input's solution vector. False
// when one failed: what was made is released and every pointer is null.
bool alloc_lsqr_all(lsqr_in** in, lsqr_out** out, lsqr_wrk** work, lsqr_fnc** function,
                    int32_t m, int32_t n);
// Null records are skipped.
void release_lsqr_all(lsqr_in* in, lsqr_out* out, lsqr_wrk* work, lsqr_fnc* function);

// A non-finite estimate or an exception from the product is a kernel fault:
// a message box says so and the solution keeps the last finite iterate.
void lsqr_solve(lsqr_in* in, lsqr_out* out, lsqr_wrk* work, lsqr_fnc* function, void* context);
// The same iteration with no report and no message, for any thread: false
// on a kernel fault.
bool lsqr_solve_quietly(lsqr_in* in, lsqr_out* out, lsqr_wrk* work, lsqr_fnc* function, void* context);

double dvec_norm(const dvec* vector);
void dvec_scale_by(double factor, dvec* vector);
void dvec_copy_to(const dvec* source, dvec* target);

// Appends "Solver Error" to the log; the message names the failed allocation
// and is not shown. The caller goes on with what it has.
void lsqr_fail(const char* message, int code);
