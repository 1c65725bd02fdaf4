/*
 * Declares the grid consultations as data and works out which rows an operator may see. montar()
 * fills one ConsultaGrade per window; consultasGrade() keeps the resulting list for the life of
 * the program and consultaGrade() finds an entry by window name. The entries hold no dataset, only
 * functions that pick one from the TdmGrupos they are given, so the one list can serve several
 * data modules. Where an entry has preparar, it has to run before the dataset opens.
 * restricaoGrupos() stands apart: it turns an entry's escopo and the operator's groups into a test
 * for a single row.
 */
#include "reports/grades/ConsultasGrade.h"

#include "db/Dataset.h"
#include "db/Query.h"
#include "execution/TdmGrupos.h"
#include "kit/RotulosColunas.h"
#include "shell/GruposTrabalho.h"

#include <QSet>

namespace tavrin {

namespace {

// Each column titled as the operator reads it ("Valor Empenho", not VL_EMP).
std::vector<ColunaVisao> colunas(const QStringList& campos, const std::vector<std::pair<QString, QString>>& somas)
{
    // The order of campos is the order of the columns. A field found in somas also gets its total
    // caption; a name in somas that is missing from campos is ignored without notice.
    std::vector<ColunaVisao> r;
    for (const QString& c : campos) {
        auto it = std::find_if(somas.begin(), somas.end(), [&](const auto& s) { return s.first == c; });
        if (it == somas.end())
            r.emplace_back(c, rotuloColuna(c));
        else
            r.emplace_back(c, rotuloColuna(c), it->second);
    }
    return r;
}

// Turns a comma-separated literal into names, with the spaces removed: "NEMP, PARCELA" gives NEMP
// and PARCELA. The long lists are adjacent literals that the compiler joins, so each line but the
// last has to end in a comma (a space may follow), or its last name fuses with the next line's
// first.
QStringList campos(const char* lista)
{
    return QString::fromLatin1(lista)
        .split(QLatin1Char(','), Qt::SkipEmptyParts)
        .replaceInStrings(QStringLiteral(" "), QString());
}

// Each entry is copied into the list by push_back, so everything has to be set on the local before
// that call. Fields left alone keep the defaults of ConsultaGrade: no second level, no wait form,
// no printing and no preparar.
std::vector<ConsultaGrade> montar()
{
    // Shared by the entries limited by órgão or by account. The column named here has to exist in
    // the dataset, as the test made by restricaoGrupos() reads it from the row.
    const EscopoGrade porOrgao{VinculoGrupo::Orgao, {QStringLiteral("ORGAO")}};
    const EscopoGrade porConta{VinculoGrupo::Conta, {QStringLiteral("CODCONTA")}};
    std::vector<ConsultaGrade> r;

    ConsultaGrade emp;
    emp.formulario = QStringLiteral("TFrmCXGridEmpenhos");
    emp.legenda = QStringLiteral("Despesas Orçamentária");
    emp.legendaGrupo = QStringLiteral("Despesas Orçamentárias");
    // Returns a reference into the data module passed in, valid only while that module lives.
    emp.dataset = [](TdmGrupos& dm) -> db::Dataset& { return dm.cdsGrupoEmpenhoCX; };
    emp.colunas =
        colunas(campos("NEMP, TPEMPENHO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO,"
                       "DATA, MMAA, FORNECEDOR, NOME, VL_EMP, VL_ANUEMP, VL_LIQ, VL_ESTLIQ, VL_PAG, VL_ESTPAG,"
                       "VL_LIQUIDO, UND_GESTORA, DIVIDACONSOLIDADA, TPLICI, NUMEROLICI, TPSERVICO, TPMETA,"
                       "HISTORICO"),
                {{"VL_EMP", "Emp R$  "},
                 {"VL_ANUEMP", "|Anu R$  "},
                 {"VL_LIQ", "|Liq R$  "},
                 {"VL_ESTLIQ", "|Est Liq R$  "},
                 {"VL_PAG", "|Pag R$  "},
                 {"VL_ESTPAG", "|Est PG R$  "},
                 {"VL_LIQUIDO", "|Valor Líquido R$  "}});
    // The second level is tied to the commitment row by NEMP on both sides. It has no summed
    // columns, hence the empty list.
    emp.detalhe = DetalheGrade{[](TdmGrupos& dm) -> db::Dataset& { return dm.cdsGrupoPGCX; },
                               colunas(campos("NEMP, PARCELA, VL_EMP, VALOR, DATAMOV, CHEQUE, DOC_DEBAUT, CONTA, "
                                              "DESCRICAO, TIPO_LAN, NUMERONF, SERIENF, DATANF"),
                                       {}),
                               QStringLiteral("NEMP"), QStringLiteral("NEMP")};
    emp.escopo = porOrgao;
    emp.imprime = true;
    r.push_back(emp);

    ConsultaGrade ro;
    ro.formulario = QStringLiteral("TFrmCXGridRO");
    ro.legenda = ro.legendaGrupo = QStringLiteral("Receitas Orçamentárias");
    ro.dataset = [](TdmGrupos& dm) -> db::Dataset& { return dm.cdsGrupoROCX; };
    ro.colunas =
        colunas(campos("CODIGO, CODCONTA, MMAA, DATAMOV, CODRECEITA, DESCR, TPPAGO, TPLANCAMENTO, TIPO_LAN_REC,"
                       "VLRECEITA, VLESTRECEITA, VLDEDUCAO, VLESTDEDUCAO, FORNECEDOR, NOME, HISTORICO,"
                       "UND_GESTORA, RETENCAO, NEMP, ORGAO, NDESP"),
                {{"VLRECEITA", "Rec R$ "},
                 {"VLESTRECEITA", "Est Rec R$ "},
                 {"VLDEDUCAO", "Dedução R$ "},
                 {"VLESTDEDUCAO", "Est Dedução R$ "}});
    ro.escopo = porConta;
    r.push_back(ro);

    ConsultaGrade re;
    re.formulario = QStringLiteral("TFrmCXGridRE");
    re.legenda = re.legendaGrupo = QStringLiteral("Receitas Extraorçamentárias");
    re.dataset = [](TdmGrupos& dm) -> db::Dataset& { return dm.cdsGrupoRECX; };
    re.colunas = colunas(campos("CODIGO, CODCONTA, DATAMOV, MMAA, CHAVE, DESCRICAO, TPPAGO, TPLANCAMENTO, VLRECEITA,"
                                "VLESTRECEITA, FORNECEDOR, NOME, HISTORICO, RETENCAO, NEMP, ORGAO, NDESP, UND_GESTORA"),
                         {{"VLRECEITA", "Rec R$ "}, {"VLESTRECEITA", "Est Rec R$ "}});
    re.escopo = porConta;
    r.push_back(re);

    ConsultaGrade de;
    de.formulario = QStringLiteral("TFrmCXGridDE");
    de.legenda = de.legendaGrupo = QStringLiteral("Despesas Extraorçamentárias");
    de.dataset = [](TdmGrupos& dm) -> db::Dataset& { return dm.cdsGrupoDECX; };
    de.colunas = colunas(campos("CODIGO, CODCONTA, DATAMOV, MMAA, CHAVE, DESCRICAO, TPPAGO, TPLANCAMENTO, VLDESPESA,"
                                "VLESTDESPESA, UND_GESTORA, FORNECEDOR, NOME, HISTORICO, NEMP"),
                         {{"VLDESPESA", "Desp R$ "}, {"VLESTDESPESA", "Est Desp R$ "}});
    de.escopo = porConta;
    r.push_back(de);

    ConsultaGrade lc;
    lc.formulario = QStringLiteral("TFrmCXGridLancamentosContabeis");
    lc.legenda = lc.legendaGrupo = QStringLiteral("Lançamentos Contábeis");
    lc.dataset = [](TdmGrupos& dm) -> db::Dataset& { return dm.cdsGrupoLancContabilCX; };
    lc.colunas = colunas(campos("CONTABIL, VALOR, DC, MMAA, UND_GESTORA, DATA, TIPO, TPMOVIMENTO, EXTRA, PCONTAS,"
                                "PCONTAS_EXTRA, HISTORICO, NUMERO, REFERENCIA, PAR, DIARIO_FIN, CLASSIFIC_DO, MSC_PO,"
                                "MSC_FP, MSC_DC, MSC_FR, MSC_CF"),
                         {{"VALOR", "R$ "}});
    // The journal's kinds are codes: their titles say what each code means.
    for (ColunaVisao& col : lc.colunas) {
        // Replaces the titles that colunas() took from rotuloColuna(), so it has to run after
        // lc.colunas is filled and before lc is copied into the list.
        if (col.campo == QLatin1String("TIPO"))
            col.titulo = QStringLiteral("Tipo (1-Ord./2-Est.)");
        else if (col.campo == QLatin1String("TPMOVIMENTO"))
            col.titulo = QStringLiteral("Tipo Mov. (1-Abert./2-Mens./3-Encer.)");
    }
    // The columns listed above include neither ORGAO nor CODCONTA; the limit goes by managing
    // unit.
    lc.escopo = {VinculoGrupo::UnidadeGestora, {QStringLiteral("UND_GESTORA")}};
    lc.espera = true;
    r.push_back(lc);

    ConsultaGrade dO;
    dO.formulario = QStringLiteral("TFrmCXGridDO");
    dO.legenda = QStringLiteral("Pagamento Despesas Orçamentária");
    dO.legendaGrupo = QStringLiteral("Pagamento das Despesas Orçamentárias");
    dO.dataset = [](TdmGrupos& dm) -> db::Dataset& { return dm.cdsGrupoDOCX; };
    dO.colunas = colunas(campos("CODIGO, UND_GESTORA, CODCONTA, CONTA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP,"
                                "TPPAGO, DATAMOV, MMAA, TPLANCAMENTO, VL_EMP, NEMP, FORNECEDOR, NOME, HISTORICO"),
                         {{"VL_EMP", "R$ "}});
    // The second level is joined by CODIGO, not by NEMP as in the commitments window; the columns
    // listed for it have no NEMP.
    dO.detalhe =
        DetalheGrade{[](TdmGrupos& dm) -> db::Dataset& { return dm.cdsGrupoRetencaoCX; },
                     colunas(campos("CODIGO, CODCONTA, CHAVE, DESCRICAO, VALOR, TPPAGO, TPLANCAMENTO, HISTORICO"), {}),
                     QStringLiteral("CODIGO"), QStringLiteral("CODIGO")};
    dO.escopo = porOrgao;
    r.push_back(dO);

    ConsultaGrade dot;
    dot.formulario = QStringLiteral("TFrmCXGridDotacaoOrcamentaria");
    dot.legenda = dot.legendaGrupo = QStringLiteral("Execução Orçamentária");
    dot.dataset = [](TdmGrupos& dm) -> db::Dataset& { return dm.cdsGrupoDotOrcCX; };
    dot.colunas =
        colunas(campos("UND_GESTORA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_LEIATUAL,"
                       "VL_EMP, VL_ANUEMP, VL_LIQ, VL_ESTLIQ, VL_PAG, VL_ESTPAG, CRED_SUP, CRED_ESP, CRED_EXT,"
                       "CRED_SUP_REMAN, CRED_ANU, CRED_ANU_REMAN"),
                {{"VL_LEIATUAL", "SD Ini R$ "},
                 {"VL_EMP", "|Emp R$ "},
                 {"VL_ANUEMP", "|Anu Emp R$ "},
                 {"VL_LIQ", "|Liq R$ "},
                 {"VL_ESTLIQ", "|Est Liq R$ "},
                 {"VL_PAG", "|Pag R$ "},
                 {"VL_ESTPAG", "|Est Pag R$ "},
                 {"CRED_SUP", "|Créd Sup R$ "},
                 {"CRED_ESP", "|Créd Esp R$ "},
                 {"CRED_EXT", "|Créd Ext R$ "},
                 {"CRED_SUP_REMAN", "|Sup Remam R$ "},
                 {"CRED_ANU", "|Anu Dot R$ "},
                 {"CRED_ANU_REMAN", "|Anu. Dot Remam R$ "}});
    dot.escopo = porOrgao;
    dot.espera = true;
    // The budget year is the competência's; the execution is the whole year database's.
    dot.preparar = [](db::Dataset& ds, const QString& competencia) {
        // Closes the dataset first, so that the new text and year take effect at the next open,
        // which is left to the caller.
        ds.close();
        // The text is built with the placeholder :anoloa where the year goes; the name given to
        // setParam has to match it without the colon.
        ds.setCommandText(TdmGrupos::sqlGrupoDotOrcCX(QStringLiteral(":anoloa")));
        // Skips the month and takes the four digits of the year: "052021" gives "2021".
        ds.setParam(QStringLiteral("anoloa"), competencia.mid(2, 4));
    };
    r.push_back(dot);

    ConsultaGrade dec;
    dec.formulario = QStringLiteral("TFrmCXGridDecreto");
    dec.legenda = dec.legendaGrupo = QStringLiteral("Decretos");
    dec.dataset = [](TdmGrupos& dm) -> db::Dataset& { return dm.cdsGrupoDecretoCX; };
    dec.colunas =
        colunas(campos("NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, TIPO, VALOR,"
                       "VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR"),
                {{"VALOR", "Total do Decreto R$ "},
                 {"VALOR_SF", "Total por Superávit Financeiro R$ "},
                 {"VALOR_EA", "Total por Excesso R$ "},
                 {"VALOR_AD", "Total por Anulação R$ "},
                 {"VALOR_OC", "Total por OP. Crédito R$ "}});
    dec.escopo = porOrgao;
    r.push_back(dec);

    ConsultaGrade rp;
    rp.formulario = QStringLiteral("TFrmCXGridRP");
    rp.legenda = rp.legendaGrupo = QStringLiteral("Restos a Pagar");
    rp.dataset = [](TdmGrupos& dm) -> db::Dataset& { return dm.cdsGrupoRestosAPgCX; };
    rp.colunas = colunas(campos("NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, DATA,"
                                "FORNECEDOR, NOME, DIVIDACONSOLIDADA, NUMEROLICI, VL_RP, VALOR_RP_P, VALOR_RP_NP,"
                                "VL_RP_CANCELAMENTO, VL_RP_LIQUIDACAO, VL_PAG_RP_PROCESSADO, VL_PAG_RP_NPROCESSADO,"
                                "VL_EST_PAG_RP_PROCESSADO, VL_EST_PAG_RP_NPROCESSADO, SUBELEMENTO_STN, DETALHE_FT,"
                                "HISTORICO"),
                         {{"VL_RP", "Total do RP R$ "},
                          {"VALOR_RP_P", "Total do RP Processado R$ "},
                          {"VALOR_RP_NP", "Total do RP Não Processado R$ "},
                          {"VL_RP_CANCELAMENTO", "Total do Cancelado R$ "},
                          {"VL_RP_LIQUIDACAO", "Total do Liquidado R$ "},
                          {"VL_PAG_RP_PROCESSADO", "Total do Pagamento RP Processado R$ "},
                          {"VL_PAG_RP_NPROCESSADO", "Total do Pagamento RP Não Processado R$ "},
                          {"VL_EST_PAG_RP_PROCESSADO", "Total do EST Pagamento RP Processado R$ "},
                          {"VL_EST_PAG_RP_NPROCESSADO", "Total do EST Pagamento RP Não Processado R$ "}});
    rp.escopo = porOrgao;
    rp.espera = true;
    r.push_back(rp);

    ConsultaGrade tr;
    tr.formulario = QStringLiteral("TFrmCXGridTransf");
    tr.legenda = tr.legendaGrupo = QStringLiteral("Transferências");
    tr.dataset = [](TdmGrupos& dm) -> db::Dataset& { return dm.cdsTransfCX; };
    tr.colunas = colunas(campos("CONTROLE, CONTACREDITO, DESCCREDITO, AGENCIACREDITO, CONTACREDITO_1, CONTABILCREDITO,"
                                "DATA, FONTE, VALOR, COMPETENCIA, CONTADEBITO, DEBITO, AGENCIA, CONTA, CONTABIL_PCASP"),
                         {{"VALOR", "Total R$ "}});
    // With two columns, a transfer is kept when either side is one of the operator's accounts. If
    // only account 10 is allowed, 10 to 20 and 30 to 10 are kept and 30 to 40 is not.
    tr.escopo = {VinculoGrupo::Conta, {QStringLiteral("CONTACREDITO"), QStringLiteral("CONTADEBITO")}};
    r.push_back(tr);

    ConsultaGrade lq;
    lq.formulario = QStringLiteral("TFrmCXGridLiquidacao");
    lq.legenda = lq.legendaGrupo = QStringLiteral("Liquidação de Empenhos");
    lq.dataset = [](TdmGrupos& dm) -> db::Dataset& { return dm.cdsGrupoLiqCX; };
    lq.colunas = colunas(campos("CODIGO, DATA, MMAA, NEMP, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE,"
                                "UND_GESTORA, VALOR, VL_ESTLIQ, PARCELA, NUMERONF, SERIENF, GRUPOFOLHA"),
                         {{"VALOR", "Total R$ "}, {"VL_ESTLIQ", "Total R$ "}});
    lq.escopo = porOrgao;
    r.push_back(lq);
    return r;
}

// Each of these queries returns one column of codes, which is compared with the scope's columns
// row by row. The group column differs by table: GRUPO_CONT in TBORGAO, GRUPO_CONTA in TBPCONTAS.
const QString kSqlOrgaosGrupos = QStringLiteral("select CODIGO from TBORGAO where GRUPO_CONT in (:grupos)");
const QString kSqlUnidadesGrupos =
    QStringLiteral("select distinct UND_GESTORA from TBORGAO where GRUPO_CONT in (:grupos)");
const QString kSqlContasGrupos = QStringLiteral("select CODIGO from TBPCONTAS where GRUPO_CONTA in (:grupos)");

} // namespace

const std::vector<ConsultaGrade>& consultasGrade()
{
    // Built on the first call and not changed afterwards, so references to it and the pointers
    // handed out by consultaGrade() stay valid until the program ends. The column titles are fixed
    // at that moment too.
    static const std::vector<ConsultaGrade> lista = montar();
    return lista;
}

const ConsultaGrade* consultaGrade(const QString& formulario)
{
    // The comparison is exact, case included, and the pointer returned belongs to the shared list,
    // so callers must not delete it.
    for (const ConsultaGrade& c : consultasGrade())
        if (c.formulario == formulario)
            return &c;
    return nullptr;
}

// Reads the permitted codes from the database once and returns a test that uses only that copy.
// Changes to the groups in the tables count only after a new call.
std::function<bool(const report::Row&)> restricaoGrupos(db::Database& banco, const EscopoGrade& escopo,
                                                        const QString& gruposOperador)
{
    // Calling an empty std::function throws, so the caller has to check for it and skip the
    // filter.
    if (gruposOperador.trimmed().isEmpty())
        return {};
    // A list that does not read (the login refuses it) limits to nothing.
    std::vector<db::Value> grupos;
    // "2,3" becomes the two values 2 and 3 for the list parameter.
    if (const auto lidos = LerGruposTrabalho(gruposOperador))
        for (int g : *lidos)
            grupos.emplace_back(g);
    // Orgao and UnidadeGestora are tested by name and anything else falls to the accounts, so a
    // new VinculoGrupo value would silently use the account query.
    const QString& sql = escopo.vinculo == VinculoGrupo::Orgao            ? kSqlOrgaosGrupos
                         : escopo.vinculo == VinculoGrupo::UnidadeGestora ? kSqlUnidadesGrupos
                                                                          : kSqlContasGrupos;
    QSet<QString> permitidos;
    db::Query q(banco);
    q.setSql(sql);
    q.bindList(QStringLiteral("grupos"), std::move(grupos));
    q.open();
    // Codes are compared as text trimmed on both sides, so padding in a fixed-width column does
    // not matter, but "01" and "1" are different codes.
    for (; !q.eof(); q.next())
        permitidos.insert(q.field(0).asString().trimmed());
    // permitidos and the column names are captured by value, so the test can outlive the query and
    // the EscopoGrade it was made from. If no code was permitted, it rejects every row.
    return [permitidos, colunas = escopo.colunas](const report::Row& r) {
        for (const QString& c : colunas)
            if (permitidos.contains(r[c].asString().trimmed()))
                return true;
        return false;
    };
}

} // namespace tavrin
