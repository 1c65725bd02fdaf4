/*
 * Registers the datasets and queries of commitments, liquidations, restos a pagar and treasury
 * movements over one database and gives some of them their behaviour. The constructor first binds
 * each SQL text to its name; its body then adds a hook that numbers new treasury rows and declares
 * typed fields, among them calculated ones that the SQL does not return. VALOR_RP is worked out
 * from the row at hand, while the work group is looked up in a dataset of TDMCadastro, which must
 * already be open for a description to be found.
 */
#include "execution/TdmFinanceiro.h"

#include "core/Currency.h"
#include "shell/CamposTabelas.h"
#include "registries/TDMCadastro.h"
#include "shell/TDM.h"

namespace tavrin {

namespace {

// One row per decree, lines of TIPO 'A' left out: lines of 300 and 200 show as 500. A line with a
// null TIPO is left out as well, since the comparison is then not true. Date and law are part of
// the group, so a number used with two dates gives two rows.
const QString kSqlExibirDecreto = QStringLiteral(R"(
select NUMERO, ANO, DATA, LEI, sum(VALOR) VALOR from TBDECRETO where TIPO <> 'A'
 group by NUMERO, ANO, DATA, LEI order by NUMERO, ANO, DATA, LEI)");

const QString kSqlExibirEmp = QStringLiteral(R"(
select e.NEMP, e.DATA, e.ACAO, e.NDESP, e.FONTE, e.VALOR, e.NUMEROLICI, e.TPLICI, o.DESCR, f.NOME, e.HISTORICO,
       e.COMP_HISTORICO
  from TBEMPENHO e left join TBORGAO o on o.CODIGO = e.ORGAO left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 order by e.DATA, e.NEMP)");

// The supplier is reached through the commitment, so an annulment without its commitment is not
// listed, while one whose supplier is not registered is, with a null NOME.
const QString kSqlExibirEstornoEmp = QStringLiteral(R"(
select a.CODIGO, a.EMPENHO, f.NOME, a.VALOR, a.LIQUIDADO
  from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 order by a.CODIGO)");

// l.* already brings the liquidation's own VALOR and DATA, so the commitment's come renamed as
// VLEMP and DTEMP. A commitment liquidated in three parts gives three rows with the same VLEMP.
const QString kSqlExibirLiquidacao = QStringLiteral(R"(
select l.*, f.NOME, f.CPFCNPJ, e.VALOR VLEMP, e.DATA DTEMP
  from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 order by l.EMPENHO)");

// The LOA year is written by the using form.
const QString kSqlConsultaDescReceita = QStringLiteral(R"(
select distinct l.CODIGO, l.UND_GESTORA
  from TBLOARECEITA l
 where l.ANOLOA = (select AA from TBNOTAS)
   and l.CODIGO in (select p.NREC from TBPCONTAS p where p.TIPOCONTA = '2')
 order by l.CODIGO)");

// One row per treasury movement, with the commitment's columns repeated in each, or a single row
// with null TBCAIXA columns when there is none. CODIGO is the movement's, not the commitment's.
const QString kSqlConsultaEmpenho = QStringLiteral(R"(
select c.CODIGO, c.PARCELA, c.VL_EMP, c.DATAMOV, c.CODCONTA, c.TPLANCAMENTO, c.CHAVE, c.TPPAGO, c.DETALHE_FT,
       c.CHEQUE, c.DOC_DEBAUT, c.ID, c.VIBINSS, c.VIBIRRF, c.VIBRPPS,
       e.NEMP, e.VALOR, e.ORGAO, e.ACAO, e.NDESP, e.FONTE, e.SUBELEMENTO, e.HISTORICO, e.FORNECEDOR, e.TPEMPENHO,
       e.DATA, e.TPMETA
  from TBEMPENHO e left join TBCAIXA c on c.NEMP = e.NEMP)");

// A resto a pagar appears once per movement, matched by number and year together, and not at all
// without one. The movement's CODIGO is renamed so that it cannot be mistaken for a column of
// rp.*. The constructor declares the same columns as typed fields, so the two lists go together.
const QString kSqlConsultaTBRestosAPG = QStringLiteral(R"(
select c.CODIGO CODIGO_CAIXA, c.PARCELA, c.VL_EMP, c.DATAMOV, c.CODCONTA, c.TPLANCAMENTO, c.CHAVE, c.TPPAGO,
       c.DETALHE_FT, c.CHEQUE, c.DOC_DEBAUT, c.ID, c.VIBINSS, c.VIBIRRF, c.VIBRPPS, rp.*
  from TBRESTOSAPG rp join TBCAIXA c on rp.NEMP = c.NEMP_RP and rp.ANO = c.ANO_RP)");

// Receipts are totalled per day, because DATAMOV is in the group, while kSqlCaixaReceitaArrecadada
// totals them per MMAA. Receipts of 100 on the 5th and 50 on the 20th of a month, otherwise equal,
// stay two rows here and become one of 150 there.
const QString kSqlAtualizaCaixa = QStringLiteral(R"(
select NEMP, CODRECEITA, TPLANCAMENTO, CODCONTA, CHAVE, RD, OE, DATAMOV, TIPO_LAN_REC, sum(VALOR) VL_SOMA
  from TBCAIXA where RD = 1 and OE = 1 and CODRECEITA is not null
 group by NEMP, CODRECEITA, TPLANCAMENTO, CODCONTA, CHAVE, RD, OE, DATAMOV, TIPO_LAN_REC
 order by CODRECEITA)");

// The month is that of the liquidation, so a commitment of January liquidated in March counts in
// March. Reversals in TBEstornoLiq are not subtracted.
const QString kSqlGroupLiquidacao = QStringLiteral(R"(
select l.MMAA, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, sum(l.VALOR) VL_LIQUIDADO
  from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
 group by l.MMAA, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE
 order by l.MMAA, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE)");

const QString kSqlCaixaReceitaArrecadada = QStringLiteral(R"(
select CODRECEITA, RD, OE, TPLANCAMENTO, MMAA, CODCONTA, CHAVE, TIPO_LAN_REC, sum(VALOR) VL_SOMA
  from TBCAIXA where RD = 1 and OE = 1 and CODRECEITA is not null
 group by CODRECEITA, RD, OE, TPLANCAMENTO, MMAA, CODCONTA, CHAVE, TIPO_LAN_REC
 order by CODRECEITA)");

// Numbers from 1000000 up are kept out of the range: with 5, 120 and 1000003 in a month, MINIMO is
// 5 and MAXIMO 120. MMAA starts with the month, so 012021 sorts before 122020.
const QString kSqlConsultaMinMax = QStringLiteral(R"(
select MMAA, min(NEMP) MINIMO, max(NEMP) MAXIMO from TBEMPENHO where NEMP < 1000000 group by MMAA order by MMAA)");

// CODCONTA gives the debit account and CHAVE the credit one. Both are sought by subquery, so a
// movement with an unknown account keeps its row and gets a null code. CODIGO has to be unique in
// TBPCONTAS, as a single-value subquery that finds two rows is an error.
const QString kSqlExibirCaixaAbertLC = QStringLiteral(R"(
select c.*, f.NOME,
       (select p.CONTABIL_PCASP from TBPCONTAS p where p.CODIGO = c.CODCONTA) PCASP_DEB,
       (select p.CONTABIL_PCASP from TBPCONTAS p where p.CODIGO = c.CHAVE) PCASP_CRED
  from TBCAIXA c left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR)");

} // namespace

// The members are bound here, before the body uses them. cdsExibirCaixa joins TBFORNEC by a where,
// so it lacks the movements without a registered supplier that cdsExibirCaixa_Abert_LC keeps.
// cdsTBDecretoAux and cdsTBEstornoLiqAux repeat the text of another dataset under a name of their
// own. Opening SQLSeq_ID_TbCaixa has a side effect: each time it advances the generator by 1.
TdmFinanceiro::TdmFinanceiro(db::Database& banco)
    : DataModule(QStringLiteral("dmFinanceiro"), banco),
      cdsTBCaixa(dataset(QStringLiteral("cdsTBCaixa"), QStringLiteral("select * from TBCAIXA"))),
      cdsTBEmpenho(dataset(QStringLiteral("cdsTBEmpenho"), QStringLiteral("select * from TBEmpenho"))),
      cdsTBPContas(
          dataset(QStringLiteral("cdsTBPContas"), QStringLiteral("select * from TBPCONTAS order by codconta, codigo"))),
      cdsConsultaTBRestosAPG(dataset(QStringLiteral("cdsConsultaTBRestosAPG"), kSqlConsultaTBRestosAPG)),
      cdsExibirCaixa_Abert_LC(dataset(QStringLiteral("cdsExibirCaixa_Abert_LC"), kSqlExibirCaixaAbertLC)),
      cdsTBRestosAPg(
          dataset(QStringLiteral("cdsTBRestosAPg"), QStringLiteral("select * from TBRestosAPg order by NEMP, ANO"))),
      cdsTBDecreto(dataset(QStringLiteral("cdsTBDecreto"), QStringLiteral("select * from TBDecreto order by numero"))),
      cdsExibirDecreto(dataset(QStringLiteral("cdsExibirDecreto"), kSqlExibirDecreto)),
      cdsTBDecretoAux(
          dataset(QStringLiteral("cdsTBDecretoAux"), QStringLiteral("select * from TBDecreto order by numero"))),
      cdsTBSubElemento(dataset(QStringLiteral("cdsTBSubElemento"), QStringLiteral("select * from TbSubElemento"))),
      cdsEmpAux(dataset(QStringLiteral("cdsEmpAux"),
                        QStringLiteral("select nemp, historico, valor, comp_historico from TBEmpenho"))),
      cdsTBTPPago(dataset(QStringLiteral("cdsTBTPPago"), QStringLiteral("select * from TBTPPAGO order by pcontas"))),
      cdsExibirEmp(dataset(QStringLiteral("cdsExibirEmp"), kSqlExibirEmp)),
      cdsTBEstornoEmp(dataset(QStringLiteral("cdsTBEstornoEmp"), QStringLiteral("select * from TBEstornoEmp"))),
      cdsExibirEstornoEmp(dataset(QStringLiteral("cdsExibirEstornoEmp"), kSqlExibirEstornoEmp)),
      cdsEstornoEmpAux(
          dataset(QStringLiteral("cdsEstornoEmpAux"), QStringLiteral("select codigo,valor from tbEstornoEmp"))),
      cdsTBLiquidacao(
          dataset(QStringLiteral("cdsTBLiquidacao"), QStringLiteral("select * from TBLiquidacao order by CODIGO"))),
      cdsExibirLiquidacao(dataset(QStringLiteral("cdsExibirLiquidacao"), kSqlExibirLiquidacao)),
      cdsExibirParcelaLiq(
          dataset(QStringLiteral("cdsExibirParcelaLiq"),
                  QStringLiteral("select CODIGO, EMPENHO, PARCELA, VALOR, DATA from TBLiquidacao order by CODIGO"))),
      cdsTBContabil(dataset(QStringLiteral("cdsTBContabil"), QStringLiteral("select * from TBCONTABIL"))),
      cdsConsultaDescReceita(dataset(QStringLiteral("cdsConsultaDescReceita"), kSqlConsultaDescReceita)),
      cdsConsultaEmpenho(dataset(QStringLiteral("cdsConsultaEmpenho"), kSqlConsultaEmpenho)),
      cdsAcharPcontas(dataset(QStringLiteral("cdsAcharPcontas"),
                              QStringLiteral("select * from TBPCONTAS order by codconta, codigo"))),
      cdsExibirCaixa(
          dataset(QStringLiteral("cdsExibirCaixa"),
                  QStringLiteral("select c.*, f.nome from tbCaixa c, tbFornec f  where c.fornecedor = f.cpfcnpj"))),
      cdsAtualizaCaixa(dataset(QStringLiteral("cdsAtualizaCaixa"), kSqlAtualizaCaixa)),
      cdsTBContabilRPPS(dataset(QStringLiteral("cdsTBContabilRPPS"), QStringLiteral("select * from TBCONTABILRPPS"))),
      cdsGroupEstornoEmpenho(dataset(
          QStringLiteral("cdsGroupEstornoEmpenho"),
          QStringLiteral("select empenho, sum(valor) vl_anulado from tbestornoemp group by empenho order by empenho"))),
      cdsGroupLiquidacao(dataset(QStringLiteral("cdsGroupLiquidacao"), kSqlGroupLiquidacao)),
      cdsTBCancel_Restos(dataset(QStringLiteral("cdsTBCancel_Restos"),
                                 QStringLiteral("select * from TBCancel_Restos order by numero_est"))),
      cdsResDecreto(
          dataset(QStringLiteral("cdsResDecreto"), QStringLiteral("select * from TBReservarDecreto order by numero"))),
      cdsCaixaReceitaArrecadada(dataset(QStringLiteral("cdsCaixaReceitaArrecadada"), kSqlCaixaReceitaArrecadada)),
      cdsTBEmpenhoAtualiza(dataset(
          QStringLiteral("cdsTBEmpenhoAtualiza"),
          QStringLiteral("select nemp,orgao,funcao,subfuncao,programa,acao,ndesp,fonte,valor,mmaa,data,vl_sdficha  "
                         "from TBEMPENHO"))),
      cdsTBGrupoFolha(dataset(QStringLiteral("cdsTBGrupoFolha"), QStringLiteral("select * from TBGrupoFolha"))),
      cdsConsultaMinMax(dataset(QStringLiteral("cdsConsultaMinMax"), kSqlConsultaMinMax)),
      cdsTBReceitaConta(dataset(QStringLiteral("cdsTBReceitaConta"),
                                QStringLiteral("select * from TBreceitaConta order by conta, receita"))),
      cdsTBContabilPCASP(
          dataset(QStringLiteral("cdsTBContabilPCASP"), QStringLiteral("select * from TBCONTABIL_PCASP"))),
      cdsTBGrupoPCASP(dataset(QStringLiteral("cdsTBGrupoPCASP"), QStringLiteral("select * from TBGrupoPCASP"))),
      cdsTBEstornoLiq(
          dataset(QStringLiteral("cdsTBEstornoLiq"), QStringLiteral("select * from TBEstornoLiq order by CODIGO"))),
      cdsTBEstornoLiqAux(
          dataset(QStringLiteral("cdsTBEstornoLiqAux"), QStringLiteral("select * from TBEstornoLiq order by CODIGO"))),
      cdsTBRetencaoUG(dataset(QStringLiteral("cdsTBRetencaoUG"), QStringLiteral("select * from tbRetencao_UG"))),
      cdsTBRecDesExtra(dataset(QStringLiteral("cdsTBRecDesExtra"), QStringLiteral("select * from tbrecdesp_extra"))),
      cdsTBDividaRP(dataset(QStringLiteral("cdsTBDividaRP"), QStringLiteral("select * from tbDividaRP"))),
      cdsTBTipoNF(dataset(QStringLiteral("cdsTBTipoNF"), QStringLiteral("select * from TBTipo_NF order by codigo"))),
      SQLSeq_ID_TbCaixa(query(QStringLiteral("SQLSeq_ID_TbCaixa"),
                              QStringLiteral("select gen_id(GEN_SEQ_CAIXA,1) from rdb$database"))),
      sqlConsultarValor(
          query(QStringLiteral("sqlConsultarValor"), QStringLiteral("select sum(valor) valor from TBcaixa"))),
      SQLConsultaDec(query(QStringLiteral("SQLConsultaDec"), QStringLiteral("select * from TBdecreto"))),
      sqlConsultaEmp(
          query(QStringLiteral("sqlConsultaEmp"), QStringLiteral("select nemp, fonte, data from TBempenho"))),
      sConsulta(query(QStringLiteral("sConsulta"), QStringLiteral("select * from tborgao"))),
      sqlConsultarCodigo(query(QStringLiteral("sqlConsultarCodigo"), QStringLiteral("select * from TBORGAO"))),
      sqlConsultarPcontas(query(QStringLiteral("sqlConsultarPcontas"), QStringLiteral("select * from TBPCONTAS"))),
      SConsultaCaixa(query(QStringLiteral("SConsultaCaixa"), QStringLiteral("select * from TBCaixa"))),
      sqlConsultarCodigoInt(
          query(QStringLiteral("sqlConsultarCodigoInt"), QStringLiteral("select * from TBLiquidacao")))
{

    // The ID of a new treasury row comes from the generator; the query is
    // closed whatever happens, and an edited row keeps its ID.
    cdsTBCaixa.beforePost = [this](db::Dataset& d) {
        if (d.state() != db::Dataset::State::Insert)
            return;
        // Declared before open(), so its destructor closes the query also when open() or
        // setValue() throws.
        struct Fechar {
            db::Query& q;
            ~Fechar() { q.close(); }
        } f{SQLSeq_ID_TbCaixa};
        // Each opening takes the next number for good: a generator is not rolled back with the
        // transaction, so a post that fails leaves a gap in the IDs. An ID the new row already had
        // is overwritten. The column has no alias, hence the read by position.
        SQLSeq_ID_TbCaixa.open();
        d.setValue(QStringLiteral("ID"), SQLSeq_ID_TbCaixa.field(0));
    };

    using T = db::FieldType;
    // The reserved decree numbers, titled as the reservation window shows them.
    cdsResDecreto.addField(QStringLiteral("NUMERO"), T::String, 4).setLabel(QStringLiteral("Número Decreto"));
    cdsResDecreto.addField(QStringLiteral("ENTIDADE"), T::String, 20).setLabel(QStringLiteral("Entidade"));

    auto& rp = cdsConsultaTBRestosAPG;
    // The select takes only a part of TBCAIXA and renames CODIGO, so the whole table's field list
    // would not fit here.
    for (const db::FieldSpec& f : std::vector<db::FieldSpec>{{"CODIGO_CAIXA", T::Integer},
                                                             {"PARCELA", T::Integer},
                                                             {"VL_EMP", T::Currency},
                                                             {"DATAMOV", T::Date},
                                                             {"CODCONTA", T::Integer},
                                                             {"TPLANCAMENTO", T::Integer},
                                                             {"CHAVE", T::Integer},
                                                             {"TPPAGO", T::String, 3},
                                                             {"DETALHE_FT", T::String, 4},
                                                             {"CHEQUE", T::String, 6},
                                                             {"DOC_DEBAUT", T::String, 11},
                                                             {"ID", T::Integer},
                                                             {"VIBINSS", T::Currency},
                                                             {"VIBIRRF", T::Currency},
                                                             {"VIBRPPS", T::Currency}})
        rp.addField(QString::fromLatin1(f.name), f.type, f.size);
    // A name already declared for the movement is skipped, so no field is declared twice and the
    // type and size given above win.
    for (const db::FieldSpec& f : CamposTBRestosAPG())
        if (rp.fieldIndex(QString::fromLatin1(f.name)) < 0)
            rp.addField(QString::fromLatin1(f.name), f.type, f.size);
    rp.addCalculatedField(QStringLiteral("VALOR_RP"), T::Currency)
        .setLabel(QStringLiteral("Valor Inscrito R$"))
        .setFormat(QStringLiteral("#,##0.00"));
    // What is still inscribed after the previous years' cancellations and payments.
    rp.onCalcFields = [](db::Dataset& d) {
        auto v = [&d](const char* c) { return d.value(QString::fromLatin1(c)).asCurrency(); };
        // An inscribed 1000 with 100 cancelled and 300 paid before gives 600. The row's own VL_EMP
        // is not taken off, so a resto paid in two movements shows the same VALOR_RP in both rows.
        d.setValue(QStringLiteral("VALOR_RP"), v("VALOR_EMP") - v("VALOR_CANC_ANT") - v("VALOR_PG_ANT"));
    };

    db::declareFields(cdsTBRestosAPg, CamposTBRestosAPG());
    DeclararValorRP(cdsTBRestosAPg);

    auto& lc = cdsExibirCaixa_Abert_LC;
    // The select returns c.* followed by NOME and the two PCASP codes, and the fields are declared
    // in that order.
    db::declareFields(lc, CamposTBCaixa());
    lc.addField(QStringLiteral("NOME"), T::String, 80);
    lc.addField(QStringLiteral("PCASP_DEB"), T::String, 9);
    lc.addField(QStringLiteral("PCASP_CRED"), T::String, 9);
    lc.addCalculatedField(QStringLiteral("Grupo_Trab"), T::String, 50).setLabel(QStringLiteral("Grupo de Trabalho"));
    // Opening rows carry their work group in TPLANCAMENTO; the órgão list is
    // DMCadastro.cdsTBOrgao, opened by the using form.
    lc.onCalcFields = [](db::Dataset& d) {
        // This message stays in the column when there is no registry module, when its órgão list
        // is closed, or when the lookup gives no description.
        QString descricao = kMsgGrupoTrabalhoNaoLocalizado;
        // The module is looked up at each calculation instead of being captured, so the handler
        // keeps no reference to it between rows.
        if (auto cadastro = db::currentModule<TDMCadastro>(); cadastro && cadastro->cdsTBOrgao.active()) {
            // TPLANCAMENTO is compared with GRUPO_CONT, not with the órgão's CODIGO: a row with 3
            // gets the DESCR of the órgão whose GRUPO_CONT is 3.
            const db::Value achado = cadastro->cdsTBOrgao.lookup(
                QStringLiteral("GRUPO_CONT"), {d.value(QStringLiteral("TPLANCAMENTO"))}, QStringLiteral("DESCR"));
            if (!achado.isNull())
                descricao = achado.asString();
        }
        d.setValue(QStringLiteral("Grupo_Trab"), descricao);
    };
}

// The module is obtained through db::sharedModule over DM()'s main database, so DM() has to be
// available before this is called.
std::shared_ptr<TdmFinanceiro> TdmFinanceiro::criar()
{
    return db::sharedModule<TdmFinanceiro>(DM().MDatabasePrincipal);
}

} // namespace tavrin
