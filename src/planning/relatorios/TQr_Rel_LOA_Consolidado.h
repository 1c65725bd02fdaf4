#pragma once
// The consolidated annexes of the LOA: one line per organ, function,
// subfunction, programme, action or nature of expense, the
// appropriations split into projects, activities and special operations,
// with their total; the action annex grouped by kind, the nature annex by
// economic category with subtotals.
//
//   TQr_Rel_LOA_Consolidado_orgao r;  r.setRows(consultaRel01EmissaoLOA(banco, *relatorioLOA(13), pedido));
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>
#include <functional>

namespace tavrin {

// The columns of the LOA's three-column annexes: code, description, then the
// three amount columns (named kValoresLOA in the rows) and their total.
struct ColunasLOA {
    static constexpr double codigo = 0, descricao = 24, valores = 110, largura = 20;
};
inline const char* const kValoresLOA[3] = {"VALOR01", "VALOR02", "VALOR03"};

// The page those annexes share: the LOA title, "Página : n/total", the framed
// column header ("Código", "Descrição", "V A L O R  R$" over the captions of
// the three columns and "Total") and the closing band with `total`.
void paginaTresColunasLOA(report::FramedReport& r, const std::array<const char*, 3>& colunas,
                          const std::array<Currency, 4>& total);

// A nature of expense printed in its significant parts: "3.3.90", "3.3.90.30", "3.3.90.30.01", "3.3.90.30.01.02".
QString naturezaConsolidado(const QString& ndesp);

class TQr_Rel_LOA_Consolidado : public report::FramedReport {
public:
    enum class Agrupamento { Nenhum, TipoAcao, Categoria };
    TQr_Rel_LOA_Consolidado(const QString& nome, const QString& colunaCodigo,
                            std::function<QString(const QString&)> formatarCodigo, Agrupamento agrupamento,
                            const QString& semDescricao = {});

protected:
    void reportStart() override;

private:
    using Totais = std::array<Currency, 4>;
    Totais grupo_{}, geral_{};
};

class TQr_Rel_LOA_Consolidado_orgao : public TQr_Rel_LOA_Consolidado {
public:
    TQr_Rel_LOA_Consolidado_orgao();
};
class TQr_Rel_LOA_Consolidado_funcao : public TQr_Rel_LOA_Consolidado {
public:
    TQr_Rel_LOA_Consolidado_funcao();
};
class TQr_Rel_LOA_Consolidado_subFuncao : public TQr_Rel_LOA_Consolidado {
public:
    TQr_Rel_LOA_Consolidado_subFuncao();
};
class TQr_Rel_LOA_Consolidado_Porgrama : public TQr_Rel_LOA_Consolidado {
public:
    TQr_Rel_LOA_Consolidado_Porgrama();
};
class TQr_Rel_LOA_Consolidado_Acao : public TQr_Rel_LOA_Consolidado {
public:
    TQr_Rel_LOA_Consolidado_Acao();
};
class TQr_Rel_LOA_Consolidado_Ndesp : public TQr_Rel_LOA_Consolidado {
public:
    TQr_Rel_LOA_Consolidado_Ndesp();
};

} // namespace tavrin
