// The year's check of what the windows' saves ask of a row beyond the save
// rules' table: the commitment's history (a resto's of 2018 on too), competência of reference, fonte
// detail, contract, agreement and procurement, the receipt's taxpayer, the
// extra-budget expense's creditor and year of retention, a payment's cheque
// or automatic debit and a parcel paid once, the LOA's subfunções, and the
// managing unit's own window.
#include "ConferenciaAnoInterno.h"

#include "db/Database.h"
#include "db/Query.h"

namespace tavrin::gerador::conferencia {

namespace {

// Each rule's rows, by SQL over the year's tables. The Paraíba entity's
// commitment of 100.000,00 or more of consumables, services, works or
// equipment names a procurement (modality neither empty, 06 nor 09) but for
// the sub-elements the rule leaves out.
const RegraPorConsulta kRegras[] = {
    {"janela.historico-empenho", "histórico com menos de 100 caracteres (a janela do empenho pede 100)",
     "select 'Empenho ' || NEMP, char_length(HISTORICO) from TBEMPENHO "
     "where char_length(trim(coalesce(HISTORICO, ''))) < 100"},
    {"janela.historico-resto",
     "histórico com menos de 100 caracteres (a janela do empenho de 2018 em diante pedia 100)",
     "select 'Resto ' || NEMP || '/' || ANO, char_length(HISTORICO) from TBRESTOSAPG "
     "where ANO >= '2018' and char_length(trim(coalesce(HISTORICO, ''))) < 100"},
    {"janela.competencia-referencia",
     "sem a competência de referência (mmaaaa) que a janela pede às naturezas de pessoal e ao elemento 13",
     "select 'Empenho ' || NEMP, coalesce(MMAAFOLHA, '') from TBEMPENHO "
     "where (substring(NDESP from 1 for 6) in ('319001', '319003', '319004', '319009', '319011', '319016', "
     "'319034', '339004') or substring(NDESP from 5 for 2) = '13') and char_length(trim(coalesce(MMAAFOLHA, ''))) "
     "<> 6"},
    {"janela.detalhe-fonte",
     "das fontes 410 ou 420 com o detalhe \"0000\" ou nenhum, que as janelas não aceitam para elas",
     "select 'Empenho ' || NEMP, coalesce(DETALHE_FT, '') from TBEMPENHO where FONTE in ('410', '420') and "
     "coalesce(DETALHE_FT, '0000') in ('0000', '') "
     "union all select 'Resto ' || NEMP || '/' || ANO, coalesce(DETALHE_FT, '') from TBRESTOSAPG "
     "where FONTE in ('410', '420') and coalesce(DETALHE_FT, '0000') in ('0000', '') "
     "union all select 'Caixa ' || CODIGO || ' (ID ' || ID || ')', coalesce(DETALHE_FT, '') from TBCAIXA "
     "where TPPAGO in ('410', '420') and coalesce(DETALHE_FT, '0000') in ('0000', '')"},
    {"janela.detalhe-caixa", "sem o detalhe da fonte que as janelas da tesouraria pedem (\"Detalhe Fonte*\")",
     "select 'Caixa ' || CODIGO || ' (ID ' || ID || ')', coalesce(TPPAGO, '') from TBCAIXA "
     "where trim(coalesce(DETALHE_FT, '')) = ''"},
    {"janela.contrato", "com data depois da vigência do contrato ou do último aditivo da licitação",
     "select 'Empenho ' || e.NEMP, e.DATA || ' > ' || coalesce((select max(a.DATA) from TBADITIVOLICI a "
     "where a.FORNECEDOR = e.FORNECEDOR and a.LICITACAO = e.NUMEROLICI and a.TIPOLICI = e.TPLICI and "
     "a.UND_GESTORA = e.UND_GESTORA_LICI), f.DATA) from TBEMPENHO e join TBLICIFORNEC f on f.FORNECEDOR = "
     "e.FORNECEDOR and f.NUMERO = e.NUMEROLICI and f.TIPOLICI = e.TPLICI and f.UND_GESTORA = e.UND_GESTORA_LICI "
     "where substring(e.NDESP from 5 for 2) <> '92' and f.DATA is not null and e.DATA > coalesce((select "
     "max(a.DATA) from TBADITIVOLICI a where a.FORNECEDOR = e.FORNECEDOR and a.LICITACAO = e.NUMEROLICI and "
     "a.TIPOLICI = e.TPLICI and a.UND_GESTORA = e.UND_GESTORA_LICI), f.DATA)"},
    {"janela.convenio", "com convênio celebrado depois dele ou já fora da vigência",
     "select 'Empenho ' || e.NEMP, e.DATA || ' (convênio ' || c.NUMERO || ': ' || c.DT_CELEBRACAO || ' a ' || "
     "c.DT_VIRGENCIA || ')' from TBEMPENHO e join TBCONVENIO c on c.NUMERO = e.CONVENIO "
     "where c.DT_CELEBRACAO > e.DATA or e.DATA > c.DT_VIRGENCIA"},
    {"janela.licitacao-100-mil",
     "de 100.000,00 ou mais sem licitação, nas naturezas x.x.90.30/36/39/51/52 que a Paraíba licita",
     "select 'Empenho ' || NEMP, VALOR from TBEMPENHO where coalesce(TPLICI, '') in ('', '06', '09') and "
     "substring(NDESP from 3 for 4) in ('9030', '9036', '9039', '9051', '9052') and coalesce(SUBELEMENTO, '') not "
     "in ('021', '049', '050', '057', '089', '094') and VALOR >= 100000"},
    {"janela.contribuinte-receita", "sem o contribuinte ou órgão recebedor cadastrado, que a janela da receita pede",
     "select 'Receita ' || c.CODIGO || ' (ID ' || c.ID || ')', coalesce(c.FORNECEDOR, '') from TBCAIXA c "
     "where c.RD = 1 and c.OE = 1 and not exists (select 1 from TBFORNEC f where f.CPFCNPJ = c.FORNECEDOR)"},
    {"janela.despesa-extra",
     "sem o contribuinte cadastrado, o ano de retenção, a competência de referência ou o cheque ou débito "
     "automático que a janela da despesa extraorçamentária pede",
     "select 'Despesa extra ' || c.CODIGO || ' (ID ' || c.ID || ')', coalesce(c.FORNECEDOR, '') || '/' || "
     "coalesce(c.ANO_REF_EXTRA, '') || '/' || coalesce(c.COMPETENCIA_REF, '') from TBCAIXA c "
     "where c.RD = 2 and c.OE = 2 and c.NEMP_RP is null and (not exists (select 1 from TBFORNEC f "
     "where f.CPFCNPJ = c.FORNECEDOR) or char_length(trim(coalesce(c.ANO_REF_EXTRA, ''))) <> 4 or "
     "char_length(trim(coalesce(c.COMPETENCIA_REF, ''))) <> 6 or substring(c.COMPETENCIA_REF from 3 for 4) <> "
     "c.ANO_REF_EXTRA or (trim(coalesce(c.CHEQUE, '')) = '' and trim(coalesce(c.DOC_DEBAUT, '')) = ''))"},
    {"janela.cheque", "sem o cheque nem o débito automático que a janela do pagamento pede (e o estorno copia)",
     "select iif(c.NEMP_RP is null, 'Pagamento ', 'Pagamento de restos ') || c.CODIGO || ' (ID ' || c.ID || ')', "
     "c.TPLANCAMENTO from TBCAIXA c where ((c.RD = 2 and c.OE = 1) or (c.RD = 2 and c.OE = 2 and c.NEMP_RP is not "
     "null)) and trim(coalesce(c.CHEQUE, '')) = '' and trim(coalesce(c.DOC_DEBAUT, '')) = ''"},
    {"janela.parcela-repetida", "com a parcela de outro pagamento (a janela paga a parcela depois da última)",
     "select iif(NEMP_RP is null, 'Empenho ' || NEMP, 'Restos ' || NEMP_RP || '/' || ANO_RP), 'parcela ' || PARCELA "
     "from TBCAIXA where RD = 2 and TPLANCAMENTO = 1 and ((OE = 1 and NEMP_RP is null) or (OE = 2 and NEMP_RP is "
     "not null)) group by NEMP, NEMP_RP, ANO_RP, PARCELA having count(*) > 1"},
    {"janela.subfuncao", "na subfunção 601 a 604, que a janela da LOA não oferece e a abertura do exercício recusa",
     "select 'Dotação ' || SEQUENCIA, SUBFUNCAO from TBLOADESPESAS where SUBFUNCAO in ('601', '602', '603', "
     "'604')"},
    {"janela.unidade-gestora",
     "sem o que a janela da unidade gestora pede para gravá-la (Poder/Orgão, razão social, prefeito, gestor, "
     "C.N.P.J. de 14 dígitos, imagens das assinaturas)",
     "select 'Unidade gestora ' || UND_GESTORA, coalesce(PREFEITO, '') from TBEMPRESA "
     "where trim(coalesce(MSC_PO, '')) = '' or trim(coalesce(RAZSOC, '')) = '' or trim(coalesce(PREFEITO, '')) = '' "
     "or trim(coalesce(GESTOR, '')) = '' or char_length(trim(coalesce(CNPJ, ''))) <> 14 "
     "or trim(coalesce(IMG_GESTOR, '')) = '' or trim(coalesce(IMG_CONTADOR, '')) = ''"},
};

} // namespace

void conferirPorConsultas(db::Database& banco, std::span<const RegraPorConsulta> regras, Falhas& falha)
{
    db::Query q(banco);
    for (const RegraPorConsulta& r : regras) {
        q.setSql(QString::fromUtf8(r.sql));
        q.open();
        for (; !q.eof(); q.next())
            falha(QString::fromLatin1(r.regra),
                  QStringLiteral("%1 (%2) %3: regra %4")
                      .arg(q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), QString::fromUtf8(r.oQue),
                           QString::fromLatin1(r.regra)));
        q.close();
    }
}

void conferirJanelas(db::Database& banco, Falhas& falha)
{
    conferirPorConsultas(banco, kRegras, falha);
}

} // namespace tavrin::gerador::conferencia
