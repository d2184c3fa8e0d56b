! gfortran's own SUM, DOT_PRODUCT, MAXVAL, MINLOC, COUNT and ANY, the
! comparisons of the reduction benchmarks (peers_bench.cpp): what a program
! gets when gfortran -m32 -O2 compiles the intrinsic itself.
function gf_sum_i4(n, a) bind(C, name="gf_sum_i4") result(s)
  use iso_c_binding
  integer(c_int), value :: n
  integer(c_int32_t), intent(in) :: a(n)
  integer(c_int32_t) :: s
  s = sum(a)
end function

subroutine gf_sum_i4_dim1(m, n, a, r) bind(C, name="gf_sum_i4_dim1")
  use iso_c_binding
  integer(c_int), value :: m, n
  integer(c_int32_t), intent(in) :: a(m, n)
  integer(c_int32_t), intent(out) :: r(n)
  r = sum(a, dim=1)
end subroutine

subroutine gf_sum_i4_dim2(m, n, a, r) bind(C, name="gf_sum_i4_dim2")
  use iso_c_binding
  integer(c_int), value :: m, n
  integer(c_int32_t), intent(in) :: a(m, n)
  integer(c_int32_t), intent(out) :: r(m)
  r = sum(a, dim=2)
end subroutine

subroutine gf_sum_r8_dim1(m, n, a, r) bind(C, name="gf_sum_r8_dim1")
  use iso_c_binding
  integer(c_int), value :: m, n
  real(c_double), intent(in) :: a(m, n)
  real(c_double), intent(out) :: r(n)
  r = sum(a, dim=1)
end subroutine

subroutine gf_sum_r8_dim2(m, n, a, r) bind(C, name="gf_sum_r8_dim2")
  use iso_c_binding
  integer(c_int), value :: m, n
  real(c_double), intent(in) :: a(m, n)
  real(c_double), intent(out) :: r(m)
  r = sum(a, dim=2)
end subroutine

function gf_dot_i4(n, a, b) bind(C, name="gf_dot_i4") result(s)
  use iso_c_binding
  integer(c_int), value :: n
  integer(c_int32_t), intent(in) :: a(n), b(n)
  integer(c_int32_t) :: s
  s = dot_product(a, b)
end function

function gf_maxval_i4(n, a) bind(C, name="gf_maxval_i4") result(s)
  use iso_c_binding
  integer(c_int), value :: n
  integer(c_int32_t), intent(in) :: a(n)
  integer(c_int32_t) :: s
  s = maxval(a)
end function

function gf_minloc_r8(n, a) bind(C, name="gf_minloc_r8") result(s)
  use iso_c_binding
  integer(c_int), value :: n
  real(c_double), intent(in) :: a(n)
  integer(c_int32_t) :: s
  s = minloc(a, dim=1)
end function

function gf_count_l4(n, m) bind(C, name="gf_count_l4") result(s)
  use iso_c_binding
  integer(c_int), value :: n
  logical(4), intent(in) :: m(n)
  integer(c_int32_t) :: s
  s = count(m)
end function

function gf_any_l4(n, m) bind(C, name="gf_any_l4") result(s)
  use iso_c_binding
  integer(c_int), value :: n
  logical(4), intent(in) :: m(n)
  integer(c_int32_t) :: s
  s = merge(1, 0, any(m))
end function
