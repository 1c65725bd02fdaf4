#pragma once
// The print layouts of the multi-year plan (PPA) besides the revenue annex:
// seven annexes over the expense work rows (LinhasPPA) or the plan tables and
// three complementary listings. Every page carries the plan's header (title
// with the period AnoPPA1 a AnoPPA4 where the annex has one, "Sistema de
// Planejamento do Plano Plurianual", "Página : n/total") and the footnote.
// The layouts run no SQL: the rows come with the descriptions joined in
// (see EmissaoPPA's queries), null where the registry has no such code.
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <QHash>

#include <array>

namespace tavrin {

inline const QString kMsgMacroobjetivoProgramaAcoes =
    QStringLiteral("**** ERRO: Relacione o PROGRAMA com o MACROOBJETIVO das seguintes AÇÕES... ****");
inline const QString kMsgMacroobjetivoProgramas =
    QStringLiteral("**** ERRO: Relacione os PROGRAMAS com os MACROOBJETIVOS ... ****");
inline const QString kMsgCodigoNaoEncontrado = QStringLiteral("Erro: Código não encontrado em Tabela");

// The common header of the plan's layouts and the columns of the four plan
// years and their total at the right edge of the page.
class LayoutPPA : public report::FramedReport {
public:
    // `titulo` printed as given, followed by AnoPPA1 + " a " + AnoPPA4 when `comPeriodo`.
    LayoutPPA(const QString& nome, const QString& titulo, bool comPeriodo, const report::PageSetup& pagina);

protected:
    using Valores = std::array<Currency, 4>;
    static constexpr double kLarguraValor = 24;
    double xValores() const { return page.contentWidth() - 5 * kLarguraValor; }
    // The four year captions and "Total" in a band.
    void legendasAnos(report::Band& b, double y, const report::Font& f);
    // The four amounts and their sum.
    void colunasValores(report::Band& b, double y, std::function<Valores()> valores, const report::Font& f);
    Valores valoresLinha(const char* prefixo, const char* sufixo = "") const;
    static void somar(Valores& total, const Valores& v);
};

// Anexo I of the expense: one line per action under its type, subtotals and total.
class TQr_Rel_Despesa_Acao_AnexoI : public LayoutPPA {
public:
    TQr_Rel_Despesa_Acao_AnexoI();

protected:
    void reportStart() override { grupo_ = total_ = {}; }

private:
    Valores grupo_{}, total_{};
};

// Anexo II: each programme on its own page with its indicators and objectives,
// one block per action with the physical targets and amounts of the four years.
class TQr_Rel_Programa_Finalistico : public LayoutPPA {
public:
    explicit TQr_Rel_Programa_Finalistico(const QString& titulo);
    // The indicator and objective texts by programme code.
    QHash<QString, QString> indicadores, objetivos;

protected:
    void reportStart() override { metas_ = valores_ = {}; }

private:
    Valores metas_{}, valores_{};
};

// Anexo III: the actions under each macro-objective, no amounts.
class TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII : public LayoutPPA {
public:
    TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII();
};

// Anexo IV: one line per macro-objective and the total.
class TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV : public LayoutPPA {
public:
    TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV();

protected:
    void reportStart() override { total_ = {}; }

private:
    Valores total_{};
};

// The summary by function: one line per function and the total.
class TQr_Rel_Despesa_Funcao_Anexo : public LayoutPPA {
public:
    TQr_Rel_Despesa_Funcao_Anexo();

protected:
    void reportStart() override { total_ = {}; }

private:
    Valores total_{};
};

// Anexo V: the subfunctions under each function with the function's total and the grand total.
class TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV : public LayoutPPA {
public:
    TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV();

protected:
    void reportStart() override { funcao_ = total_ = {}; }

private:
    Valores funcao_{}, total_{};
};

// Anexo VI: function, subfunction and programme headings over their actions, no amounts.
class TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI : public LayoutPPA {
public:
    TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI();
};

// The plan by organ, programme and action with the totals of both.
class TQr_Rel_Orgao_Programa_Acao : public LayoutPPA {
public:
    explicit TQr_Rel_Orgao_Programa_Acao(const QString& titulo);

protected:
    void reportStart() override { orgao_ = programa_ = {}; }

private:
    Valores orgao_{}, programa_{};
};

// The QDD by action: per organ, each action with the amount of the plan year
// of the LOA (PERIODOLOA "1" to "4"; any other prints and adds nothing).
class TQr_Rel_QDD_Acao : public LayoutPPA {
public:
    explicit TQr_Rel_QDD_Acao(const QString& periodoLOA);

protected:
    void reportStart() override { orgao_ = {}; }

private:
    Currency valor() const;
    QString periodo_;
    Currency orgao_;
};

// The integration axes with the plan's amounts of their programmes.
class TQr_Rel_Resumo_Eixo_Estrategico : public LayoutPPA {
public:
    explicit TQr_Rel_Resumo_Eixo_Estrategico(const QString& titulo);

protected:
    void reportStart() override { total_ = {}; }

private:
    Valores total_{};
};

} // namespace tavrin
