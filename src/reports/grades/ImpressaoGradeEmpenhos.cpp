/*
 * Turns the grid's filter conditions into the selection of the commitment list and sends that list
 * to the report output. imprimirGradeEmpenhos drives the run: it turns away an empty or
 * unsupported filter, builds the selection from the conditions and the operator's work groups,
 * then passes the list's query on. Group values travel as bound parameters beside the SQL text
 * that names their markers.
 */
#include "reports/grades/ImpressaoGradeEmpenhos.h"

#include "core/Competencia.h"
#include "core/Interaction.h"
#include "shell/GruposTrabalho.h"

namespace tavrin {

namespace {

using T = db::Value::Type;

// The amounts the list computes itself: a filter on them cannot reach its rows.
const QStringList kValoresRecusados = {QStringLiteral("VL_ANUEMP"), QStringLiteral("VL_LIQ"),
                                       QStringLiteral("VL_ESTLIQ"), QStringLiteral("VL_PAG"),
                                       QStringLiteral("VL_ESTPAG"), QStringLiteral("VL_LIQUIDO")};

} // namespace

const QMap<QString, ColunaSql>& mapaImpressaoGradeEmpenhos()
{
    // Built once, on the first call, and shared from then on, which lets the function return a
    // reference.
    static const QMap<QString, ColunaSql> mapa = [] {
        QMap<QString, ColunaSql> m;
        for (const char* c : {"TPEMPENHO", "ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE",
                              "SUBELEMENTO", "MMAA", "FORNECEDOR", "TPLICI", "NUMEROLICI", "HISTORICO", "TPMETA"})
            m.insert(QString::fromLatin1(c), {QStringLiteral("e.") + QString::fromLatin1(c), T::Text});
        for (const char* c : {"NEMP", "DIVIDACONSOLIDADA", "TPSERVICO"})
            m.insert(QString::fromLatin1(c), {QStringLiteral("e.") + QString::fromLatin1(c), T::Integer});
        m.insert(QStringLiteral("DATA"), {QStringLiteral("e.DATA"), T::Date});
        m.insert(QStringLiteral("NOME"), {QStringLiteral("f.NOME"), T::Text});
        // The managing unit of the commitment is its órgão's.
        m.insert(QStringLiteral("UND_GESTORA"), {QStringLiteral("o.UND_GESTORA"), T::Text});
        m.insert(QStringLiteral("VL_EMP"), {QStringLiteral("e.VALOR"), T::Money});
        return m;
    }();
    return mapa;
}

bool filtroImprimivel(const std::vector<CondicaoGrade>& condicoes)
{
    // Names are compared in upper case because kValoresRecusados is written so and contains is
    // case-sensitive. An empty list of conditions passes, so the caller tests for it first.
    for (const CondicaoGrade& c : condicoes)
        if (kValoresRecusados.contains(c.coluna.toUpper()))
            return false;
    return true;
}

SelecaoRelacaoEmpenhos selecaoImpressaoGrade(const std::vector<CondicaoGrade>& condicoes, const QString& competencia,
                                             const QString& gruposOperador)
{
    SelecaoRelacaoEmpenhos s;
    // Every commitment of the year database: no period.
    s.inicio = QDate(1900, 1, 1);
    s.fim = QDate(9999, 12, 31);
    s.corte.competencia = competencia;
    s.escopo = EscopoImpressao::Incorporacoes;
    s.condicoes.sql = condicoesSql(condicoes, mapaImpressaoGradeEmpenhos(), s.condicoes.params);
    // A blank list means no limit. Text that yields no group leaves no marker, and the condition
    // becomes in (null), which matches no row: an unreadable list prints nothing instead of
    // everything.
    if (!gruposOperador.trimmed().isEmpty()) {
        QStringList marcadores;
        if (const auto grupos = LerGruposTrabalho(gruposOperador))
            for (int g : *grupos) {
                // Numbered by the markers made so far, so each name is unique: two groups give
                // :gruposGrade0, :gruposGrade1.
                const QString nome = QStringLiteral("gruposGrade%1").arg(marcadores.size());
                marcadores << QLatin1Char(':') + nome;
                s.condicoes.params.push_back({nome, g});
            }
        s.condicoes.sql += QStringLiteral(" and e.ORGAO in (select CODIGO from TBORGAO where GRUPO_CONT in (%1))")
                               .arg(marcadores.isEmpty() ? QStringLiteral("null") : marcadores.join(u", "));
    }
    return s;
}

bool imprimirGradeEmpenhos(db::Database& banco, const std::vector<CondicaoGrade>& condicoes, const QString& competencia,
                           const QString& gruposOperador, SaidaRelatorio& saida)
{
    if (condicoes.empty())
        return false;
    // Checked before the subtitle is asked, so a refused filter costs the operator no prompt.
    if (!filtroImprimivel(condicoes)) {
        ui().warning(kMsgFiltroSoValorEmpenho, kCaptionSistema);
        return false;
    }
    const SelecaoRelacaoEmpenhos s = selecaoImpressaoGrade(condicoes, competencia, gruposOperador);
    const QString subtitulo = ui().input(kCaptionSistema, kPromptSubtituloRelatorio, {}).value_or(QString()).toUpper();
    saida.emitir(kTituloRelacaoDosEmpenhos, subtitulo, consultaRelacaoDosEmpenhos(banco, s),
                 [] { return std::make_unique<TQr_Emi_RelacaoDosEmpenhos>(false, false); });
    return true;
}

} // namespace tavrin
