/*
 * Rebuilds the few rows a procurement or works test starts from, on top of the registry session
 * its base prepares. The procurement helper fills a structure in memory and writes nothing; a test
 * changes it if needed and passes it to the save itself.
 */
#pragma once
// The registry fixture with procurements and works emptied, one managing
// unit (201001) and two creditors.
#include "BancoRegistros.h"
#include "registries/CadastroLicitacao.h"

#include <QDate>

namespace tavrin::test {

class BancoLicitacoes : public BancoRegistros {
protected:
    // A procurement of goods of the fixture's unit, as typed in its window.
    static DadosLicitacao licitacao(const QString& numero, const QString& tipo, QDate homologacao,
                                    const QString& valor = QStringLiteral("1000.00"),
                                    const QString& descricao = QStringLiteral("AQUISICAO DE MATERIAL DE EXPEDIENTE"),
                                    int propostas = 3)
    {
        DadosLicitacao d;
        d.NUMERO = numero;
        d.TIPOLICI = tipo;
        d.UND_GESTORA = QStringLiteral("201001");
        d.DESCRICAO = descricao;
        d.DTHOMOLOG = homologacao;
        d.QTPROPOSTAS = propostas;
        d.OBJETOLICI = 2;
        // The amount is text with a point for decimals, "1000.00", unlike the "1.000,00" an
        // operator types.
        d.VALOR = dinheiro(valor);
        return d;
    }

    void SetUp() override
    {
        BancoRegistros::SetUp();
        ctx().AnoExercicio = QStringLiteral("2021");
        ctx().TituloEstado = QStringLiteral("ESTADO DA PARAÍBA");
        // Rows that hang on a procurement go before TBLICITACAO. TBEMPRESA is emptied too, so the
        // insert below needs no check for an existing unit.
        for (const char* t : {"TBADITIVOLICI", "TBCONTRATO", "TBLICIFORNEC", "TBLICITACAO", "TBOBRA", "TBEMPRESA"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        banco().execute(QStringLiteral("delete from TBFORNEC where CODIGO > 1"));
        banco().execute(QStringLiteral(
            "insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values ('11222333000181', 'PREFEITURA', '201001')"));
        // The document is the eleven-digit CPF filled with zeros to fourteen; searches for this
        // creditor must use the padded form.
        banco().execute(
            QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                           "values (2, 'MARIA SOUZA', '1', '012021', '2021-01-02', '00052998224725', '52998224725')"));
        // The chart is not emptied above, so the account may already be there.
        if (contar(QStringLiteral("select count(*) from TBCONTABIL_PCASP where CODIGO = '123219999'")) == 0)
            banco().execute(QStringLiteral(
                "insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, "
                "ANO_CRIACAO, RPPS) values ('123219999', 'OBRAS EM ANDAMENTO', '-', 'S', 'D', '2021', 'N')"));
    }
};

} // namespace tavrin::test
