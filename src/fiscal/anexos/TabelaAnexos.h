#pragma once
// The RREO annexes an emission can run, looked up by report code, and their
// print layouts, looked up by class name. Each annex lists itself once in
// TabelaAnexos.cpp; the emission form only reads the tables, so an annex
// without an entry yet is simply not run (its item prints the rows an
// earlier run left, or the no-movement page).
//
//   const EdicaoRREO e = *edicaoDaCompetencia(competencia);
//   if (const auto* gerar = construtorAnexoRREO(kRelatorioAnexoIII, e))
//       (*gerar)(banco, contextoAnexoAtual(banco), e);
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace tavrin {

namespace report {
class FramedReport;
class MemoryRowSource;
} // namespace report

// Replaces the operator's rows of the annex's report code for the edition
// and leaves its hand-over values in sessaoRREO().valores(). Throws
// ErroAnexo (a refusal with its text) or DbError.
using ConstrutorAnexoRREO = std::function<void(db::Database&, const ContextoAnexo&, EdicaoRREO)>;

// By report code (kRelatorioAnexoIReceita ... kRelatorioAnexoXIV) and the
// edition whose rules the builder follows.
using ChaveAnexoRREO = std::pair<int, EdicaoRREO>;
const std::map<ChaveAnexoRREO, ConstrutorAnexoRREO>& construtoresAnexosRREO();
// The builder of the code and edition, or nullptr when there is none yet.
const ConstrutorAnexoRREO* construtorAnexoRREO(int relatorio, EdicaoRREO edicao);

// What a layout is made of: the rows the item's query read (already in the
// item's order), the edition and the context of the run.
struct DadosLayoutRREO {
    db::Database& banco;
    const ContextoAnexo& contexto;
    EdicaoRREO edicao;
    std::shared_ptr<report::MemoryRowSource> linhas;
};
using FabricaLayoutRREO = std::function<std::unique_ptr<report::FramedReport>(const DadosLayoutRREO&)>;

// By layout class name ("TQr_Rel_Rec_Corrente_Liquida_AnexoIII", ...).
const std::map<QString, FabricaLayoutRREO>& layoutsAnexosRREO();
// The class's factory, or nullptr when the layout is not built yet.
const FabricaLayoutRREO* layoutAnexoRREO(const QString& classe);

} // namespace tavrin
