#pragma once
// Anexos I and II as the emission runs and prints them (TabelaAnexos.cpp
// lists them): a builder per report code, the same for every edition,
// which leaves Anexo II's totals in the session; a factory per layout.
#include "fiscal/anexos/TabelaAnexos.h"

namespace tavrin {

void construirAnexoIReceita(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);
void construirAnexoIDespesa(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);
void construirAnexoII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);

std::unique_ptr<report::FramedReport> layoutAnexoIReceita(const DadosLayoutRREO& d);
std::unique_ptr<report::FramedReport> layoutAnexoIDespesa(const DadosLayoutRREO& d);
std::unique_ptr<report::FramedReport> layoutAnexoII(const DadosLayoutRREO& d);

} // namespace tavrin
