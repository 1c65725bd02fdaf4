#include "core/ArquivoTexto.h"

#include "core/ArquivosDados.h"
#include "core/Windows1252.h"

namespace tavrin {

QByteArray bytesCodificados(QStringView texto, Codificacao codificacao)
{
    return codificacao == Codificacao::Windows1252 ? bytesWindows1252(texto) : texto.toUtf8();
}

ArquivoTexto::ArquivoTexto(const QString& caminho, Codificacao codificacao)
    : arquivo_(caminho), codificacao_(codificacao)
{
    if (!abrirArquivoDados(arquivo_))
        throw FalhaArquivo(
            QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(caminho, arquivo_.errorString()));
}

void ArquivoTexto::escreverLinha(QStringView linha)
{
    gravar(linha, true);
}

void ArquivoTexto::escreverSemFimDeLinha(QStringView linha)
{
    gravar(linha, false);
}

void ArquivoTexto::gravar(QStringView linha, bool fimDeLinha)
{
    QByteArray bytes = bytesCodificados(linha, codificacao_);
    if (fimDeLinha)
        bytes.append("\r\n", 2);
    if (arquivo_.write(bytes) != bytes.size())
        throw FalhaArquivo(
            QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(arquivo_.fileName(), arquivo_.errorString()));
    ++linhas_;
}

void ArquivoTexto::concluir()
{
    if (!arquivo_.commit())
        throw FalhaArquivo(
            QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(arquivo_.fileName(), arquivo_.errorString()));
}

} // namespace tavrin
